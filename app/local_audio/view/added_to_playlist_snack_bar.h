#pragma once

#include <QString>

class QWidget;
class StateScope;

// After titles were added to a playlist or, for the id "likedAudios", to the liked titles:
// a toast "Added to" and the target, with an action that opens its page (leaving the
// full-window player first). Nothing when that page is the one shown.
void showAddedToPlaylistSnackBar(StateScope& scope, QWidget* context, const QString& id);
