#pragma once

#include "common/data/audio.h"
#include "common/view/dialogs/confirmation_dialog.h"

#include <QList>
#include <QString>

class QLineEdit;
class StateScope;

// The edit dialog of a playlist page: the playlist's name to change, and its export as an M3U
// file (the dialog stays open). Save renames and waits for it: a refused name stays in the
// dialog as its failure; a done rename opens the library's playlists tab, since the page's id
// (the old name) names no playlist any more.
class EditPlaylistDialog {
public:
    using Dialog = ConfirmationDialog<bool>;

    static Dialog::Opened open(StateScope& scope, QWidget* context, QList<Audio> audios,
                               QString playlist, QString initialText);
    // The dialog's name field (objectName "playlistNameField").
    static QLineEdit* nameField(const Dialog::Opened& opened);

    // The rename behind Save. Throws the refusal (PlaylistNameException) or the failure of
    // the change; an unchanged name changes nothing.
    static QCoro::Task<bool> save(StateScope& scope, QString playlist, QString newName);
};
