#pragma once

#include "local_audio/manager/find_album_name_manager.h"
#include "platform/state/watch.h"

#include <QWidget>

// The side panel's picture of a pinned album: its cover at 38 with rounded corners, else a
// small gradient in the colour of the album's name with the playlist icon.
class AlbumPageSideBarIcon : public QWidget {
    Q_OBJECT
public:
    AlbumPageSideBarIcon(StateScope& scope, qint64 albumId, QWidget* parent = nullptr);

private:
    Watch<FindAlbumNameManager> name_;
};
