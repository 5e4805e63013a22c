#pragma once

#include "common/data/audio.h"

#include <QImage>
#include <QObject>
#include <QSet>
#include <QString>

#include <optional>

class ServiceRegistry;

// Pictures of audio rows for views that paint them: the album cover of a library title, else
// the audio's remote picture, loaded with the rules of SafeNetworkImage. A picture that is not
// ready starts loading once and `imageReady` tells when to repaint; a picture that failed is
// not asked for again by this loader (the fall-back is painted).
class TileImageLoader : public QObject {
    Q_OBJECT
public:
    // Pictures come from the registry's ImageCache; without one, only fall-backs are drawn.
    explicit TileImageLoader(ServiceRegistry& services, QObject* parent = nullptr);

    // The picture of `audio` decoded at `pixelSide` square, when ready.
    std::optional<QImage> imageFor(const Audio& audio, int pixelSide);
    // Whether `audio` has a picture to wait for at all (else only the fall-back is drawn).
    static bool hasPicture(const Audio& audio);
    // The key `imageReady` reports for an audio.
    static QString keyFor(const Audio& audio);
    int pendingCount() const { return int(pending_.size()); }
    // Whether the picture of `audio` at `pixelSide` failed to load (its fall-back stays).
    bool hasFailed(const Audio& audio, int pixelSide) const;

Q_SIGNALS:
    void imageReady(const QString& key);

private:
    ServiceRegistry& services_;
    QSet<QString> pending_;
    QSet<QString> failed_;
};
