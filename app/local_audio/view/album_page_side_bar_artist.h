#pragma once

#include "common/view/controls/elided_label.h"
#include "local_audio/manager/find_artist_of_album_manager.h"
#include "platform/state/watch.h"

// The side panel's subtitle of a pinned album: its artist on one line, "..." while unknown.
class AlbumPageSideBarArtist : public ElidedLabel {
    Q_OBJECT
public:
    AlbumPageSideBarArtist(StateScope& scope, qint64 albumId, QWidget* parent = nullptr);

private:
    void refresh();
    Watch<FindArtistOfAlbumManager> artist_;
};
