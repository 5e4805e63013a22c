#pragma once

#include "common/view/controls/elided_label.h"
#include "local_audio/manager/find_album_name_manager.h"
#include "platform/state/watch.h"

// The side panel's title of a pinned album: its name on one line, "..." while unknown.
class AlbumPageSideBarName : public ElidedLabel {
    Q_OBJECT
public:
    AlbumPageSideBarName(StateScope& scope, qint64 albumId, QWidget* parent = nullptr);

private:
    void refresh();
    Watch<FindAlbumNameManager> name_;
};
