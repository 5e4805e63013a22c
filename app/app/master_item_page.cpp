/*
 * Resolves a page id to a side-panel entry and shows that entry's page. The constructor watches
 * the four content lists, and every change runs refresh, which builds the entries anew and looks
 * the id up again. Refresh then keeps the present page, swaps in another or shows progress, with
 * show as the one place where widgets are exchanged.
 */
#include "app/master_item_page.h"

#include "common/navigation/shell_pages.h"
#include "common/view/frame/sliver_fill_remaining_progress.h"
#include "platform/state/state_scope.h"

#include <QVBoxLayout>

MasterItemPage::MasterItemPage(StateScope& scope, QString pageId, QWidget* parent)
    : QWidget(parent), scope_(scope), pageId_(std::move(pageId)) {
    setObjectName(QStringLiteral("masterItemPage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    const ShellPages& pages = ShellPages::in(scope.services());
    // Refresh reads these sources by index, so this order and the indexes there must change
    // together.
    for (const ShellPages::Group* group :
         {&pages.playlists, &pages.podcasts, &pages.albums, &pages.stations})
        sources_ << group->source.watch(scope, [this] { refresh(); });
    refresh();
}

void MasterItemPage::refresh() {
    // A list may still answer while the registry is taken down with the shell.
    if (!ShellPages::find(scope_.services())) return;
    const MasterSource::Snapshot playlists = sources_[0].snapshot(),
                                 podcasts = sources_[1].snapshot(), albums = sources_[2].snapshot(),
                                 stations = sources_[3].snapshot();
    const QList<MasterItem> items =
        getAllMasterItems(scope_, albums.ids, playlists.ids, stations.ids, podcasts.ids);
    // The first match wins, so with a playlist named 12 and an album of id 12 the playlist is
    // shown, as playlists come earlier. The pointer is valid only while items lives.
    const MasterItem* match = nullptr;
    for (const MasterItem& item : items) {
        if (item.pageId == pageId_) {
            match = &item;
            break;
        }
    }
    if (!match) {
        const bool loading =
            playlists.loading || podcasts.loading || albums.loading || stations.loading;
        if (loading) {
            // The entry may come with its list.
            if (!progress_) {
                shown_.reset();
                show(new SliverFillRemainingProgress);
                // Show stores its widget as the page; moving it here makes page() null and lets
                // the next show remove the indicator.
                progress_ = page_;
                page_ = nullptr;
            }
            return;
        }
        // Nothing registered at all (a test's bare shell): nothing to show.
        if (items.isEmpty()) return;
        match = &items.first();
    }
    // The group belongs to the key because two groups can hold the same id. A page destroyed
    // elsewhere leaves page_ null and is built again.
    const std::pair key{match->group, match->pageId};
    if (shown_ == key && page_) return;
    shown_ = key;
    show(match->page());
}

void MasterItemPage::show(QWidget* widget) {
    if (page_) page_->deleteLater();
    if (progress_) progress_->deleteLater();
    page_ = widget;
    progress_ = nullptr;
    if (widget) layout()->addWidget(widget);
}
