#pragma once

#include "common/data/audio.h"
#include "player/data/player_change.h"

#include <QColor>
#include <QImage>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

class CoverSource;

// The player colour: from the local cover of the current audio, or from the remote picture
// a view has loaded for it. Publishes ColorChange. A colour that arrives after the audio
// or picture changed is dropped.
class PlayerColorTracker : public QObject {
    Q_OBJECT
public:
    // With no `covers` local audios give no colour.
    explicit PlayerColorTracker(std::shared_ptr<CoverSource> covers, QObject* parent = nullptr);
    ~PlayerColorTracker() override;

    const std::optional<QColor>& color() const { return color_; }
    const std::optional<QString>& remoteImageUrl() const { return remoteImageUrl_; }

    // Called before the player publishes a new current audio.
    void followAudio(const std::optional<Audio>& audio);
    void setRemoteImageUrl(std::optional<QString> url);
    QCoro::Task<void> setRemoteColorFromImageProvider(QImage image);
    // No audio, no picture, no colour.
    void reset();

Q_SIGNALS:
    void changed(const PlayerChange& change);

private:
    void setColor(std::optional<QColor> color);

    std::shared_ptr<CoverSource> covers_;
    std::optional<Audio> audio_;
    std::optional<QString> remoteImageUrl_;
    std::optional<QColor> color_;
    // Counts colour requests so that a slow old picture cannot recolour a newer audio.
    std::uint64_t generation_ = 0;
};
