#pragma once

#include "platform/state/watch.h"
#include "radio/manager/online_art_manager.h"

#include <QObject>
#include <QString>

#include <optional>

class QPainter;
class QRect;
class StateScope;
class TileImageLoader;

// The cover art beside a heard title, 40 by 40 with corners of radius 4: a small progress
// ring while it is looked up, the radio icon without art or when the picture fails, else
// the picture decoded at 80 by 80. One per title in sight; the list paints it.
class RadioHistoryTileImage : public QObject {
    Q_OBJECT
public:
    static constexpr int side = 40;
    static constexpr int decodeSide = 80;
    static constexpr double cornerRadius = 4;
    enum class Phase { loading, noArt, art };

    RadioHistoryTileImage(StateScope& scope, QString title, QObject* parent = nullptr);

    const QString& title() const { return title_; }
    Phase phase() const;
    std::optional<QString> artUrl() const;
    void paint(QPainter& painter, const QRect& box, TileImageLoader& images, qreal dpr) const;

Q_SIGNALS:
    void changed();

private:
    QString title_;
    Watch<OnlineArtManager> art_;
};
