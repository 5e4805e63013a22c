#pragma once

#include "common/data/audio.h"
#include "local_audio/manager/playlist_ids_manager.h"
#include "platform/state/watch.h"

#include <QList>
#include <QScrollArea>
#include <QStringList>

class QAbstractButton;
class StateScope;
class QVBoxLayout;

// The targets of the add-to-playlist dialog: a new playlist, the liked titles, then every
// playlist (whether or not it holds the titles already). A tap on a target sends the titles
// there and closes the dialog without waiting.
class AddToPlaylistTilesList : public QScrollArea {
    Q_OBJECT
public:
    AddToPlaylistTilesList(StateScope& scope, QList<Audio> audios, QWidget* parent = nullptr);

    // The entries in order; each carries its target id ("likedAudios" or a playlist name) in
    // the property "targetId", the new-playlist entry none.
    QList<QAbstractButton*> entries() const;
    // What a tap on the target's entry does.
    void addTo(const QString& targetId);

Q_SIGNALS:
    void newPlaylistRequested();

private:
    void rebuild();

    StateScope& scope_;
    QList<Audio> audios_;
    Watch<PlaylistIDsManager> playlists_;
    QWidget* content_ = nullptr;
};
