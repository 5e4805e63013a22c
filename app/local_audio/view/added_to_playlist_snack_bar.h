#pragma once

#include <QString>

class QWidget;

// After titles were added to a playlist or, for the id "likedAudios", to the liked titles:
// a toast "Added to" and the target, with an action that opens its page (leaving the
// full-window player first). Nothing when that page is the one shown.
void showAddedToPlaylistSnackBar(QWidget* context, const QString& id);
