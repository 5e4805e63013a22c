#pragma once

#include "local_audio/manager/pinned_album_ids_manager.h"
#include "platform/state/watch.h"

#include <QToolButton>

// Pins the album to the side panel, or unpins it: selected with the filled pin while pinned.
class PinAlbumButton : public QToolButton {
    Q_OBJECT
public:
    PinAlbumButton(StateScope& scope, qint64 albumId, QWidget* parent = nullptr);
    bool isPinned() const { return pinned_; }

private:
    void refresh();

    qint64 albumId_;
    Watch<PinnedAlbumIDsManager> pins_;
    bool pinned_ = false;
};
