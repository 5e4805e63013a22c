#pragma once

#include "common/data/audio.h"

#include <QFrame>
#include <QList>

class AddToPlaylistNavigator;
class StateScope;

// Sends a list of local titles to the liked titles, to a playlist or to a new playlist: a
// dialog with a title bar and a 400 by 200 box holding its own small navigator of two views.
class AddToPlaylistDialog : public QFrame {
    Q_OBJECT
public:
    static constexpr int contentWidth = 400;
    static constexpr int contentHeight = 200;

    AddToPlaylistDialog(StateScope& scope, QList<Audio> audios, QWidget* parent = nullptr);

    // Opens the dialog over the window of `context`; a click outside closes it.
    static AddToPlaylistDialog* open(StateScope& scope, QList<Audio> audios, QWidget* context);

    AddToPlaylistNavigator* navigator() const { return navigator_; }
    const QList<Audio>& audios() const { return audios_; }

private:
    QList<Audio> audios_;
    AddToPlaylistNavigator* navigator_;
};
