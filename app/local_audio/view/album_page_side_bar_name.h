#pragma once

#include "local_audio/manager/find_album_name_manager.h"
#include "platform/state/watch.h"

#include <QLabel>

// The side panel's title of a pinned album: its name on one line, "..." while unknown.
class AlbumPageSideBarName : public QLabel {
    Q_OBJECT
public:
    explicit AlbumPageSideBarName(qint64 albumId, QWidget* parent = nullptr);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    Watch<FindAlbumNameManager> name_;
    QString full_;
};
