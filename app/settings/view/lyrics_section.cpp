/*
 * Builds the online lyrics settings: a switch and, while it is on, a row with a menu of sources. A
 * menu choice is only written to the settings; the watch on that setting then runs refresh(),
 * which puts the new name on the button. The switch reaches refresh() through storedChanged, so
 * both controls are drawn from one place.
 */
#include "settings/view/lyrics_section.h"

#include "common/data/online_lyrics_source.h"
#include "common/data/preference_keys.h"
#include "common/view/widget_x.h"
#include "l10n/app_localizations.h"
#include "platform/async.h"
#include "platform/state/state_scope.h"
#include "settings/manager/settings_manager.h"
#include "settings/view/preference_switch.h"
#include "settings/view/settings_list_tile.h"

#include <QMenu>
#include <QToolButton>

using namespace Qt::StringLiterals;

LyricsSection::LyricsSection(StateScope& scope, QWidget* parent)
    : SettingsSection(AppLocalizations::of().lyrics(), {}, parent), scope_(scope) {
    setObjectName(u"lyricsSection"_s);
    const auto& l10n = AppLocalizations::of();
    online_ = new PreferenceSwitch(scope, PreferenceKeys::tryToFetchLyricsOnline);
    onlineTile_ =
        new SettingsListTile(ListTilePosition::first, {}, l10n.tryToFetchLyricsOnlineTitle(),
                             l10n.tryToFetchLyricsOnlineDescription(), online_);
    addEntry(onlineTile_);

    source_ = new QToolButton;
    source_->setObjectName(u"onlineLyricsSourceButton"_s);
    source_->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(source_);
    // A further source needs its value in this list to be offered.
    for (OnlineLyricsSource value : {OnlineLyricsSource::lrcLib}) {
        QAction* item = menu->addAction(localize(value, l10n));
        // The write is started without being waited for, and the button text is left to refresh().
        connect(item, &QAction::triggered, this, [this, value] {
            detachLogged(
                scope_.read(settingsStringManagerProvider(PreferenceKeys::onlineLyricsSource))
                    .set(onlineLyricsSourceName(value)),
                u"LyricsSection"_s);
        });
    }
    source_->setMenu(menu);
    WidgetX::keepPopupInWindow(menu, source_);
    sourceTile_ = new SettingsListTile(ListTilePosition::last, {}, l10n.onlineLyricsSourceTitle(),
                                       l10n.onlineLyricsSourceDescription(), source_);
    addEntry(sourceTile_);

    connect(online_, &PreferenceSwitch::storedChanged, this, [this] { refresh(); });
    scope_.watch(settingsStringManagerProvider(PreferenceKeys::onlineLyricsSource), this,
                 [this] { refresh(); });
    // Shows the stored values at once; needs both tiles and the source button to exist.
    refresh();
}

// Switched on, the two rows form a group of first and last; switched off, the source row is hidden
// and the switch row becomes single, so its shape suits standing alone.
void LyricsSection::refresh() {
    const bool on = online_->shownValue();
    onlineTile_->setPosition(on ? ListTilePosition::first : ListTilePosition::single);
    sourceTile_->setVisible(on);
    // The setting may hold nothing, so orDefault() supplies the preference's default before the
    // name is looked up.
    const auto stored =
        scope_.read(settingsStringManagerProvider(PreferenceKeys::onlineLyricsSource)).state();
    // A name no source has shows the first one.
    const OnlineLyricsSource source =
        onlineLyricsSourceFromName(PreferenceKeys::onlineLyricsSource.orDefault(stored))
            .value_or(OnlineLyricsSource::lrcLib);
    source_->setText(localize(source, AppLocalizations::of()));
}
