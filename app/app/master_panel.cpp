/*
 * Fills the side panel with a header, a scrolling list of entries and a settings area below it.
 * The entry tiles are thrown away and rebuilt when a content list changes, whereas a change of the
 * selected page only updates the tiles that exist. The settings area is built once and is not part
 * of a rebuild. Taps on tiles created here leave the panel as entryTapped, to which the shell
 * listens to close its drawer.
 */
#include "app/master_panel.h"

#include "app/master_item.h"
#include "app/master_tile.h"
#include "common/navigation/routing_manager.h"
#include "common/navigation/shell_pages.h"
#include "common/view/frame/header_bar.h"
#include "common/view/frame/spaced_divider.h"
#include "platform/state/state_scope.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
// "master_panel_scroll": one position for the panel beside the page and the one in the drawer.
int savedScroll = 0;
}  // namespace

MasterPanel::MasterPanel(StateScope& scope, QWidget* parent)
    : QWidget(parent), scroll_(new QScrollArea), settingsSlot_(new QWidget), scope_(scope) {
    setObjectName(u"masterPanel"_s);
    setFixedWidth(panelWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    QList<QWidget*> actions;
    ShellPages& pages = ShellPages::in(scope.services());
    if (pages.headerAction) {
        auto* action = new QWidget;
        auto* row = new QHBoxLayout(action);
        row->setContentsMargins(0, 0, 5, 0);
        row->addWidget(pages.headerAction());
        actions << action;
    }
    title_ = new QLabel(u"Tavelune"_s);
    auto* header = new HeaderBar(scope, title_, actions, false, false);
    header->setBackgroundColor(Qt::transparent);
    header->setWindowButtonsAllowed(false);
    column->addWidget(header);

    scroll_->setObjectName(u"masterList"_s);
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    connect(scroll_->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [](int value) { savedScroll = value; });
    column->addWidget(scroll_, 1);

    auto* settingsLayout = new QVBoxLayout(settingsSlot_);
    settingsLayout->setContentsMargins(10, 0, 10, 5);
    // A registered settings tile takes the place of the fixed entries marked bottom; those get
    // tiles only without it.
    if (pages.settingsTile) {
        settingsLayout->addWidget(pages.settingsTile());
    } else {
        for (const MasterItem& item : permanentMasterItems(pages))
            if (item.placement == SidePanelPage::Placement::bottom)
                addTile(settingsLayout, item, {});
    }
    column->addWidget(settingsSlot_);

    // The lists rebuild once per turn, however many of them change together.
    auto queue = [this] {
        // If playlists and albums both change in one turn, the first call starts the timer and the
        // second returns here, giving one rebuild.
        if (rebuildQueued_) return;
        rebuildQueued_ = true;
        // The panel is the timer's context, so a rebuild still pending when the panel is destroyed
        // never runs.
        QTimer::singleShot(0, this, [this] {
            // Cleared before rebuilding, so a change that arrives during the rebuild queues
            // another one.
            rebuildQueued_ = false;
            rebuild();
        });
    };
    // The position in this list is the index rebuild uses: playlists 0, podcasts 1, albums 2,
    // stations 3.
    for (const ShellPages::Group* group :
         {&pages.playlists, &pages.podcasts, &pages.albums, &pages.stations})
        sources_ << group->source.watch(scope, queue);
    scope.watch(routingManagerProvider, this, [this] { select(); });
    rebuild();
}

QList<MasterTile*> MasterPanel::tiles() const {
    // The list is null until the first rebuild has finished, and then only the settings area is
    // searched.
    QList<MasterTile*> all =
        content_ ? content_->findChildren<MasterTile*>() : QList<MasterTile*>();
    all << settingsSlot_->findChildren<MasterTile*>();
    return all;
}

MasterTile* MasterPanel::tileFor(const QString& pageId) const {
    // An id can belong to several entries; the first tile found is returned, and null if there is
    // none.
    for (MasterTile* tile : tiles())
        if (tile->item().pageId == pageId) return tile;
    return nullptr;
}

void MasterPanel::rebuild() {
    // A list may still answer while the registry is taken down with the shell.
    if (!ShellPages::find(scope_.services())) return;
    // New tiles must be given the selection when built, since select runs only when the routing
    // state changes.
    const QString selected = scope_.read(routingManagerProvider).state();
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Each tile sits in a holder that supplies its margins. A framed entry gets a divider on both
    // sides and no bottom margin; other entries keep 5 pixels below them.
    auto add = [&](const MasterItem& item) {
        const bool framed = item.placement == SidePanelPage::Placement::framed;
        if (framed) layout->addWidget(new SpacedDivider(10));
        auto* holder = new QWidget;
        auto* margins = new QVBoxLayout(holder);
        margins->setContentsMargins(10, 0, 10, framed ? 0 : 5);
        addTile(margins, item, selected);
        layout->addWidget(holder);
        if (framed) layout->addWidget(new SpacedDivider(10));
    };
    const QList<MasterSource::Snapshot> lists{sources_[0].snapshot(), sources_[1].snapshot(),
                                              sources_[2].snapshot(), sources_[3].snapshot()};
    // getAllMasterItems takes albums, playlists, stations, podcasts.
    const QList<MasterItem> items =
        getAllMasterItems(scope_, lists[2].ids, lists[0].ids, lists[3].ids, lists[1].ids);
    for (const MasterItem& item : items)
        if (item.placement != SidePanelPage::Placement::bottom) add(item);
    // The stretch takes up spare height, so a short list stays at the top instead of spreading
    // out.
    layout->addStretch(1);
    // Taking the widget out passes its ownership to this code, so it has to be deleted here. At
    // the first build there is none, and deleting null does nothing.
    delete scroll_->takeWidget();
    content_ = content;
    scroll_->setWidget(content);
    scroll_->verticalScrollBar()->setValue(savedScroll);
}

// The layout's widget becomes the tile's owner. Tiles for both the list and the settings area come
// through here, so their taps are forwarded alike.
MasterTile* MasterPanel::addTile(QLayout* layout, const MasterItem& item, const QString& selected) {
    auto* tile = new MasterTile(scope_, item, selected);
    connect(tile, &MasterTile::tapped, this, &MasterPanel::entryTapped);
    layout->addWidget(tile);
    return tile;
}

void MasterPanel::select() {
    const QString selected = scope_.read(routingManagerProvider).state();
    // Every tile gets the id and not just the one selected, so the previous tile can drop its
    // highlight.
    for (MasterTile* tile : tiles()) tile->setSelectedPageId(selected);
}
