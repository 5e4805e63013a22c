#pragma once

#include "common/data/audio.h"
#include "local_audio/manager/find_album_manager.h"
#include "platform/state/watch.h"

#include <QWidget>

#include <optional>

class QVBoxLayout;

// The page of one album (page id: the album id in decimal): its titles by disc and track with
// the cover, name and artist above them, the pin and round play buttons. Progress while the
// titles load, the error's text when that failed, "album not found" when there are none.
class AlbumPage : public QWidget {
    Q_OBJECT
public:
    enum class Body { loading, error, notFound, titles };

    AlbumPage(StateScope& scope, qint64 albumId, QWidget* parent = nullptr);

    Body body() const { return body_; }
    QString titleText() const { return title_; }
    // The name of the first title that has an album name; of the first that has an artist.
    static std::optional<QString> albumNameOf(const QList<Audio>& titles);
    static std::optional<QString> artistOf(const QList<Audio>& titles);

private:
    void rebuild();

    StateScope& scope_;
    qint64 albumId_;
    Watch<FindAlbumManager> album_;
    QVBoxLayout* column_;
    QWidget* content_ = nullptr;
    Body body_ = Body::loading;
    QString title_;
};
