#pragma once

#include "common/data/audio.h"
#include "local_audio/manager/show_playlist_add_audios_manager.h"
#include "platform/state/watch.h"

#include <QList>
#include <QString>
#include <QWidget>

class QToolButton;

// The buttons of a playlist page: edit (the edit dialog), clear (at once, the playlist
// stays), play, add (shows the add-titles field) and delete (after a confirmation, then the
// library's playlists tab).
class PlaylistControlPanel : public QWidget {
    Q_OBJECT
public:
    PlaylistControlPanel(StateScope& scope, QString playlist, QList<Audio> audios,
                         QWidget* parent = nullptr);

    void setAudios(QList<Audio> audios) { audios_ = std::move(audios); }

    QToolButton* editButton() const { return edit_; }
    QToolButton* clearButton() const { return clear_; }
    QToolButton* addButton() const { return add_; }
    QToolButton* deleteButton() const { return delete_; }

    // What the delete dialog's confirm does.
    static void deletePlaylist(StateScope& scope, const QString& playlist);

private:
    StateScope& scope_;
    QString playlist_;
    QList<Audio> audios_;
    Watch<ShowPlaylistAddAudiosManager> showAdd_;
    QToolButton* edit_;
    QToolButton* clear_;
    QToolButton* add_;
    QToolButton* delete_;
};
