#pragma once

#include "platform/state/watch.h"
#include "radio/manager/station_image_manager.h"
#include "radio/manager/station_manager.h"
#include "radio/manager/station_name_manager.h"

#include <QObject>
#include <QRect>
#include <QString>

class QPainter;
class StateScope;
class TileImageLoader;

// The card of a starred station in the stations grid, which paints it: the station's picture
// (or its star fall-back) with its name below in at most two lines and a play button that
// shows pause while this station plays. A station that cannot be looked up shows only the
// missing-image icon; one still loading or unknown, an empty card. One per card in sight.
class StationCard : public QObject {
    Q_OBJECT
public:
    enum class Face { error, empty, station };
    static constexpr int imageSize = 150;
    static constexpr int missingIconSize = 70;

    StationCard(StateScope& scope, QString uuid, QObject* parent = nullptr);

    const QString& uuid() const { return uuid_; }
    Face face() const;
    QString caption() const;
    std::optional<QString> imageUrl() const;

    static QRect cardRect(const QRect& cell);
    static QRect imageRect(const QRect& cell);
    static QRect captionRect(const QRect& cell);
    static QRect playButtonRect(const QRect& cell);

    // `selected`: the player's audio is this station.
    void paint(QPainter& painter, const QRect& cell, bool selected, bool playing, bool hovered,
               TileImageLoader& images, qreal dpr) const;

Q_SIGNALS:
    void changed();

private:
    QString uuid_;
    Watch<StationManager> station_;
    Watch<StationImageManager> image_;
    Watch<StationNameManager> name_;
};
