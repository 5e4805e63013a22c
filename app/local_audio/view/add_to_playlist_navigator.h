#pragma once

#include "common/data/audio.h"
#include "local_audio/view/add_to_playlist_new_view.h"

#include <QList>
#include <QPointer>
#include <QStackedWidget>
#include <QString>

class AddToPlaylistTilesList;
class StateScope;

// The add-to-playlist dialog's own navigator: the list of targets at "/", the new-playlist
// view pushed at "/new" and popped again by its buttons.
class AddToPlaylistNavigator : public QStackedWidget {
    Q_OBJECT
public:
    AddToPlaylistNavigator(StateScope& scope, QList<Audio> audios, QWidget* parent = nullptr);

    // "/new" builds the new-playlist view; any other name goes back to the list.
    void push(const QString& route);
    void pop();
    QString currentRoute() const;

    AddToPlaylistTilesList* listView() const { return list_; }
    // Null unless "/new" is shown.
    AddToPlaylistNewView* newView() const { return newView_; }

private:
    StateScope& scope_;
    QList<Audio> audios_;
    AddToPlaylistTilesList* list_;
    QPointer<AddToPlaylistNewView> newView_;
};
