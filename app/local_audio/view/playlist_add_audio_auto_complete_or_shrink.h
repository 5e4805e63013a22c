#pragma once

#include "local_audio/manager/show_playlist_add_audios_manager.h"
#include "platform/state/watch.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class PlaylistAddAudioAutoComplete;
class QPropertyAnimation;

// The add-titles field while the playlist page's add button is on, in a box that grows in
// 300 ms; nothing (a box of size zero) while it is off.
class PlaylistAddAudioAutoCompleteOrShrink : public QWidget {
    Q_OBJECT
public:
    PlaylistAddAudioAutoCompleteOrShrink(StateScope& scope, QString playlist,
                                         QWidget* parent = nullptr);

    // Null while hidden.
    PlaylistAddAudioAutoComplete* autoComplete() const;

private:
    void showField(bool shown);

    StateScope& scope_;
    QString playlist_;
    Watch<ShowPlaylistAddAudiosManager> shown_;
    QPointer<PlaylistAddAudioAutoComplete> autoComplete_;
    QPropertyAnimation* grow_;
};
