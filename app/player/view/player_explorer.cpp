/*
 * Keeps a tab bar and a stack of pages in step: both are filled in the same order, so one index
 * means the same tab in each. The list page alone is replaced later, by refreshListTab(), when the
 * current audio becomes a station or stops being one. A click on a tab stores its index, which the
 * next explorer reads to choose its first tab.
 */
#include "player/view/player_explorer.h"

#include "common/data/preference_keys.h"
#include "l10n/app_localizations.h"
#include "platform/async.h"
#include "platform/service_registry.h"
#include "platform/state/state_scope.h"
#include "player/manager/current_audio_manager.h"
#include "player/view/player_view_slots.h"
#include "player/view/queue/queue_body.h"
#include "settings/manager/settings_manager.h"
#include "settings/service/settings_service.h"

#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

const QString PlayerExplorer::tabIndexKey = PreferenceKeys::playerExplorerTabIndex;

namespace {

// No audio counts as no station, so an idle player shows the queue.
bool explorerShowsStation(const std::optional<Audio>& audio) {
    return audio && audio->audioType() == AudioType::radio;
}

// A tab whose view nobody plugged in stays empty.
QWidget* explorerSlotOrEmpty(const std::function<QWidget*(QWidget*)>& slot, QWidget* parent) {
    if (slot) return slot(parent);
    return new QWidget(parent);
}

}  // namespace

// With two tabs a stored 2 selects index 1; a missing or negative value selects 0. The comparison
// is made in 64 bits before the cast, so a huge value cannot wrap around. There must be at least
// one tab, or the result would be -1.
int PlayerExplorer::initialIndex(std::optional<qint64> stored, int tabCount) {
    const qint64 index = stored.value_or(0);
    if (index < 0) return 0;
    // Never written above 2; any such index counts as the last tab.
    return index >= tabCount ? tabCount - 1 : int(index);
}

PlayerExplorer::PlayerExplorer(StateScope& scope, QColor color, QWidget* arts, QWidget* parent)
    : QWidget(parent),
      scope_(scope),
      color_(color),
      arts_(arts),
      tabs_(new QTabBar(this)),
      stack_(new QStackedWidget(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(20);
    tabs_->setExpanding(true);
    tabs_->setDrawBase(false);
    layout->addWidget(tabs_);
    layout->addWidget(stack_, 1);

    // Needed before refreshListTab() runs, since that chooses label and page by this flag.
    radio_ = explorerShowsStation(scope.read(currentAudioManagerProvider).state());
    const auto& l10n = AppLocalizations::of();
    if (arts_) {
        tabs_->addTab(l10n.arts());
        stack_->addWidget(arts_);
    }
    // An empty label and page hold the list's position, so that the lyrics get the index after it
    // in both the bar and the stack.
    tabs_->addTab(QString());
    stack_->addWidget(new QWidget);  // filled by refreshListTab
    tabs_->addTab(l10n.lyrics());
    stack_->addWidget(
        explorerSlotOrEmpty(PlayerViewSlots::of(scope_.services()).lyricsViewer, stack_));
    refreshListTab();

    std::optional<qint64> stored;
    if (auto* settings = scope.services().peek<SettingsService>())
        stored = settings->getInt(tabIndexKey);
    // Read only after the tabs have been added, because the stored index is limited by their
    // number.
    const int first = initialIndex(stored, tabCount());
    tabs_->setCurrentIndex(first);
    // The bar is not yet connected to the stack, so the first page has to be set by hand.
    stack_->setCurrentIndex(first);
    connect(tabs_, &QTabBar::currentChanged, stack_, &QStackedWidget::setCurrentIndex);
    // Only clicks are stored; a tab selected by code leaves the setting alone. Qt reports index -1
    // for a click beside the tabs.
    connect(tabs_, &QTabBar::tabBarClicked, this, [&scope](int index) {
        if (index < 0) return;
        auto stored = scope.read(settingsIntManagerProvider(tabIndexKey)).set(index);
        detachLogged(std::move(stored), u"PlayerExplorer"_s);
    });

    audioWatch_ =
        scope.listen(currentAudioManagerProvider,
                     [this](const std::optional<Audio>*, const std::optional<Audio>& audio) {
                         const bool radio = explorerShowsStation(audio);
                         // Going from one song to another, or between two stations, keeps the
                         // present list and its state.
                         if (radio == radio_) return;
                         radio_ = radio;
                         refreshListTab();
                     });
}

void PlayerExplorer::refreshListTab() {
    const auto& l10n = AppLocalizations::of();
    const int index = listTabIndex();
    tabs_->setTabText(index, radio_ ? l10n.hearingHistory() : l10n.queue());
    QWidget* old = stack_->widget(index);
    list_ = radio_ ? explorerSlotOrEmpty(PlayerViewSlots::of(scope_.services()).radioHistoryList,
                                         stack_)
                   : static_cast<QWidget*>(new QueueBody(scope_, color_, stack_));
    // Asked before the insertion, because inserting at or before the current page moves the
    // current index up by one: with the list at 1 and shown, the old page becomes 2. Removing it
    // then makes the stack show a neighbour while the bar still marks the list, so the index is
    // set again at the end.
    const bool wasCurrent = stack_->currentIndex() == index;
    stack_->insertWidget(index, list_);
    if (old) {
        stack_->removeWidget(old);
        // removeWidget() only takes the page out of the stack without deleting it. The deletion
        // waits for the event loop, so code of the old page that is still running can finish.
        old->deleteLater();
    }
    if (wasCurrent) stack_->setCurrentIndex(index);
}

int PlayerExplorer::tabCount() const {
    return tabs_->count();
}

int PlayerExplorer::currentIndex() const {
    return tabs_->currentIndex();
}

QString PlayerExplorer::tabLabel(int index) const {
    return tabs_->tabText(index);
}

QWidget* PlayerExplorer::tabContent(int index) const {
    return stack_->widget(index);
}
