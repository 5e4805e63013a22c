/*
 * Switches between a permanent list of targets and a new-playlist view that exists only while it
 * is open. The list's request pushes that view, and the view's done signal pops it.
 */
#include "local_audio/view/add_to_playlist_navigator.h"

#include "local_audio/view/add_to_playlist_new_view.h"
#include "local_audio/view/add_to_playlist_tiles_list.h"

using namespace Qt::StringLiterals;

AddToPlaylistNavigator::AddToPlaylistNavigator(StateScope& scope, QList<Audio> audios,
                                               QWidget* parent)
    : QStackedWidget(parent),
      scope_(scope),
      audios_(std::move(audios)),
      list_(new AddToPlaylistTilesList(scope, audios_, this)) {
    setObjectName(u"addToPlaylistNavigator"_s);
    addWidget(list_);
    connect(list_, &AddToPlaylistTilesList::newPlaylistRequested, this,
            [this] { push(u"/new"_s); });
}

void AddToPlaylistNavigator::push(const QString& route) {
    if (route != u"/new"_s) {
        pop();
        return;
    }
    // A repeated push keeps the open view and the name already typed in it.
    if (newView_) return;
    auto* view = new AddToPlaylistNewView(scope_, audios_, this);
    connect(view, &AddToPlaylistNewView::done, this, &AddToPlaylistNavigator::pop);
    newView_ = view;
    addWidget(view);
    setCurrentWidget(view);
    view->setFocus();
}

void AddToPlaylistNavigator::pop() {
    setCurrentWidget(list_);
    if (newView_) {
        // Its name field ends with it.
        removeWidget(newView_);
        // Deletion waits for the event loop, because pop() can run inside the view's own done
        // signal, while its add() still has code to execute.
        newView_->deleteLater();
        newView_ = nullptr;
    }
}

QString AddToPlaylistNavigator::currentRoute() const {
    return currentWidget() == list_ ? u"/"_s : u"/new"_s;
}
