#pragma once

#include "common/data/audio.h"

#include <QList>
#include <QWidget>

#include <qcoro/qcorotask.h>

class QLabel;
class StateScope;
class QLineEdit;
class QPushButton;

// The new-playlist view of the add-to-playlist dialog: a name and the buttons cancel and add.
// Add needs a name that is not blank; it creates the playlist with the titles and waits: a
// refused name (one in use, say) is shown here, a created one goes back to the list and
// announces it.
class AddToPlaylistNewView : public QWidget {
    Q_OBJECT
public:
    AddToPlaylistNewView(StateScope& scope, QList<Audio> audios, QWidget* parent = nullptr);

    QLineEdit* nameField() const { return name_; }
    QPushButton* addButton() const { return add_; }
    QPushButton* cancelButton() const { return cancel_; }
    // The refusal shown, or an empty text.
    QString errorText() const;

    // What add does; completes when the playlist was created or refused.
    QCoro::Task<void> add();

Q_SIGNALS:
    void done();

private:
    StateScope& scope_;
    QList<Audio> audios_;
    QLineEdit* name_;
    QLabel* error_;
    QPushButton* cancel_;
    QPushButton* add_;
    bool adding_ = false;
};
