#pragma once

#include "local_audio/manager/find_artist_of_album_manager.h"
#include "platform/state/watch.h"

#include <QLabel>

// The side panel's subtitle of a pinned album: its artist on one line, "..." while unknown.
class AlbumPageSideBarArtist : public QLabel {
    Q_OBJECT
public:
    explicit AlbumPageSideBarArtist(qint64 albumId, QWidget* parent = nullptr);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    Watch<FindArtistOfAlbumManager> artist_;
    QString full_;
};
