/*
 * Plugs the radio feature into the shell by filling registry entries and hooks that are still
 * free. The adapters installed here find their managers through a scope: clicks and star toggles
 * are started and left to run, while station lookups are awaited. The starred set flows back
 * through a subscription, which keeps a local copy for the star buttons and signals when it
 * differs.
 */
#include "app/radio_shell_seams.h"

#include "app/shell_command_hooks.h"
#include "common/view/option_menu/audio_tile_option_environment.h"
#include "platform/async.h"
#include "platform/logger.h"
#include "platform/service_registry.h"
#include "platform/state/state_scope.h"
#include "radio/manager/click_station_manager.h"
#include "radio/manager/radio_star_station_manager.h"
#include "radio/manager/similar_station_manager.h"
#include "radio/manager/station_manager.h"
#include "radio/service/radio_service.h"
#include "radio/view/radio_page_tag_bar.h"

#include <exception>
#include <utility>

using namespace Qt::StringLiterals;

namespace {
const QString kRadioSeamsTag = u"RadioShellSeams"_s;

StateScope& radioSeamScope(StateScope* scope) {
    return scope ? *scope : StateScope::root();
}
}  // namespace

void RadioShellSeams::install(ServiceRegistry& registry) {
    // Made without a scope, so the root scope is looked up at the first click and not during
    // install.
    if (!registry.isRegistered<StationClicks>())
        registry.registerInstance<StationClicks>(std::make_shared<ScopeStationClicks>());
    if (!registry.isRegistered<PlayAnywhereStationSource>()) {
        registry.registerInstance<PlayAnywhereStationSource>(
            std::make_shared<ScopePlayAnywhereStationSource>());
    }
    // Other features fill slots of the same hooks object, so it is created only when absent and
    // the installs can run in either order.
    if (!registry.isRegistered<ShellCommandHooks>())
        registry.registerInstance(std::make_shared<ShellCommandHooks>());
    auto hooks = registry.get<ShellCommandHooks>();
    // A hook set earlier wins. The null scope makes each call look up the root scope afresh.
    if (!hooks->findSimilarStation) {
        hooks->findSimilarStation = [](Audio station) {
            return findSimilarStation(nullptr, std::move(station));
        };
    }
    if (!registry.isRegistered<AudioTileDialogHooks>())
        registry.registerInstance(std::make_shared<AudioTileDialogHooks>());
    auto dialogs = registry.get<AudioTileDialogHooks>();
    if (!dialogs->stationTagBar) {
        dialogs->stationTagBar = [](Audio station, QWidget* parent) -> QWidget* {
            return new RadioPageTagBar(StateScope::root(), std::move(station), std::nullopt,
                                       std::nullopt, parent);
        };
    }
    if (!registry.isRegistered<StarredStationsSource>()) {
        // Built on first use: the root scope exists by then.
        registry.registerLazySingleton<StarredStationsSource>(
            [] { return std::make_shared<ScopeStarredStationsSource>(StateScope::root()); });
    }
}

QCoro::Task<std::optional<Audio>> RadioShellSeams::findSimilarStation(StateScope* scope,
                                                                      Audio station) {
    // Nothing else may watch the manager: without this watch it would be dropped mid-search.
    Watch<SimilarStationManager> keep = radioSeamScope(scope).watch(similarStationManagerProvider);
    // keep stays in the coroutine frame until the search has finished, and the watch ends with it.
    auto finding = keep->findSimilarStation(std::move(station));
    co_return co_await std::move(finding);
}

void ScopeStationClicks::clickStation(const QString& uuid) {
    auto& clicks = radioSeamScope(scope_).read(clickStationManagerProvider);
    detachLogged(clicks.clickStation(uuid), kRadioSeamsTag);
}

QCoro::Task<std::optional<Audio>> ScopePlayAnywhereStationSource::findStation(QString uuid) {
    std::optional<Audio> station;
    // Guards only the manager's lookup; an error from the radio service below reaches the caller.
    // The fallback stands after the block because co_await is not allowed inside a catch handler.
    try {
        const auto provider = stationManagerProvider(uuid);
        auto cached = radioSeamScope(scope_).future(provider);
        station = co_await std::move(cached);
    } catch (...) {
        Logger::w(u"Station "_s + uuid + u" not known to its manager: "_s +
                      Logger::describe(std::current_exception()),
                  kRadioSeamsTag);
    }
    // Still empty after a failure as well as after a lookup that found nothing, so both go on to
    // the radio service.
    if (station) co_return station;
    auto radio = ServiceRegistry::instance().get<RadioService>();
    auto asking = radio->getAudioByUUID(uuid, false);
    co_return co_await std::move(asking);
}

ScopeStarredStationsSource::ScopeStarredStationsSource(StateScope& scope, QObject* parent)
    : StarredStationsSource(parent), scope_(scope) {
    using State = AsyncValue<QStringList>;
    // The callback uses uuids_, so subscription_ is declared after it in the class and is
    // destroyed first.
    subscription_ = scope_.listen(
        radioStarStationManagerProvider,
        [this](const State*, const State& next) {
            // A reload or a failed toggle keeps the last set.
            const QStringList* uuids = next.valueOrNull();
            if (!uuids) return;
            QSet<QString> now(uuids->begin(), uuids->end());
            // Compared as sets, so order and duplicates do not matter: going from a, b to b, a
            // emits nothing, while going from a, b to a does.
            if (now == uuids_) return;
            // Stored before the signal, so a slot that calls starredUuids() gets the new set.
            uuids_ = std::move(now);
            Q_EMIT changed();
        },
        true);
}

void ScopeStarredStationsSource::toggleStarredStation(std::optional<Audio> station) {
    auto& starred = scope_.read(radioStarStationManagerProvider);
    // uuids_ is not touched here; the new set arrives through the subscription once the manager's
    // state changes.
    detachLogged(starred.toggleStarredStation(std::move(station)), kRadioSeamsTag);
}
