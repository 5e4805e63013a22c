/*
 * Builds the settings entry for starred stations, with buttons that export them to an OPML file,
 * import them from one, or remove them all. Export and import hand a coroutine to a confirmation
 * dialog with a waiting title, and the coroutine looks up CustomContentService when it runs. A
 * finished import invalidates the starred station manager in the root scope, while removal is left
 * to ResetSection.
 */
#include "app/settings_sections/radio_section.h"
#include "custom_content/view/reset_section.h"
#include "platform/async.h"
#include "platform/state/state_scope.h"

#include "common/view/dialogs/confirmation_dialog.h"
#include "common/view/icons/iconz.h"
#include "custom_content/service/custom_content_service.h"
#include "l10n/app_localizations.h"
#include "platform/service_registry.h"
#include "platform/state/state_scope.h"
#include "radio/manager/radio_star_station_manager.h"
#include "settings/view/settings_list_tile.h"

#include <QHBoxLayout>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {
QToolButton* radioSectionIconButton(const IconData& icon, const QString& tooltip, const QString& name) {
    auto* button = new QToolButton;
    button->setObjectName(name);
    button->setIcon(Iconz::icon(icon));
    button->setToolTip(tooltip);
    button->setAutoRaise(true);
    return button;
}

// The task arrives as a callable, not as a running coroutine, so no export or import has begun
// while the options are being filled.
void radioSectionWait(QWidget* context, const QString& title, std::function<QCoro::Task<bool>()> task) {
    ConfirmationDialogOptions<bool> options;
    options.loadingTitle = title;
    options.initialFuture = std::move(task);
    ConfirmationDialog<bool>::open(context, std::move(options));
}
}  // namespace

RadioSection::RadioSection(QWidget* parent) : SettingsSection(AppLocalizations::of().radio(), {}, parent) {
    setObjectName(u"radioSection"_s);
    const auto& l10n = AppLocalizations::of();
    auto* buttons = new QWidget;
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    export_ = radioSectionIconButton(Iconz::exportIcon(), l10n.exportStarredStationsToOpmlFile(), u"exportStations"_s);
    import_ = radioSectionIconButton(Iconz::importIcon(), l10n.importStarredStationsFromOpmlFile(), u"importStations"_s);
    row->addWidget(export_);
    row->addWidget(import_);
    auto* removeAll = radioSectionIconButton(Iconz::remove(), l10n.removeAllStarredStations(), u"removeAllStations"_s);
    row->addWidget(removeAll);
    connect(removeAll, &QToolButton::clicked, this, [this] {
        // confirmRemoveAll gives a task that this plain slot cannot await, so detachLogged takes
        // it over with the button's name as its tag. Without a root scope the click does nothing.
        if (StateScope::hasRoot())
            detachLogged(ResetSection::confirmRemoveAll(this, StateScope::root(), WipeType::radio), u"removeAllStations"_s);
    });
    // The removal of all starred stations joins these with the reset.
    addEntry(new SettingsListTile(ListTilePosition::single, {}, l10n.starredStations(), {}, buttons));
    connect(export_, &QToolButton::clicked, this, [this] {
        // The inner lambda captures nothing, so its coroutine can go on after the closure is gone.
        radioSectionWait(this, AppLocalizations::of().exportingStationsPleaseWait(), []() -> QCoro::Task<bool> {
            auto exporting = ServiceRegistry::instance().get<CustomContentService>()->exportStarredStationsToOpmlFile();
            co_return co_await std::move(exporting);
        });
    });
    connect(import_, &QToolButton::clicked, this, [this] {
        radioSectionWait(this, AppLocalizations::of().importingStationsPleaseWait(), []() -> QCoro::Task<bool> {
            auto importing = ServiceRegistry::instance().get<CustomContentService>()->importStarredStationsFromOpmlFile();
            // The import has to end before the invalidation, or the stations could be read again
            // too early. If it throws, neither the invalidation nor the true result is reached.
            co_await std::move(importing);
            // The side panel and the radio pages show the imported stations.
            if (StateScope::hasRoot()) StateScope::root().invalidate(radioStarStationManagerProvider);
            co_return true;
        });
    });
}
