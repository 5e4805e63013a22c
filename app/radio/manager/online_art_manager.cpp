/*
 * Looks up the cover-art address of a title, answering none before any request when data-saving
 * mode is on or the title is missing or empty.
 */
#include "radio/manager/online_art_manager.h"

#include "common/data/preference_keys.h"
#include "extensions/ref_x.h"
#include "platform/service_registry.h"
#include "radio/service/online_art_service.h"
#include "settings/manager/settings_manager.h"
#include "settings/service/settings_service.h"

// Without a registered settings service the mode is not watched at all.
std::unique_ptr<OnlineArtManager> OnlineArtManager::fromServices(
    ServiceRegistry& services, const std::optional<QString>& title) {
    return std::make_unique<OnlineArtManager>(LazyService<OnlineArtService>::in(services),
                                              services.isRegistered<SettingsService>(), title);
}

QCoro::Task<std::optional<QString>> OnlineArtManager::build(Ref& ref) {
    // Asked for before the early returns, so it covers an answer of none as well.
    RefX::cacheFor(ref, cacheTime);
    if (watchDataSafeMode_) {
        // Watching rather than reading ties this build to the setting; a setting without a value
        // yet counts as off.
        const auto& dataSafe = ref.watch(settingsBoolManagerProvider(PreferenceKeys::dataSafeMode));
        if (dataSafe.state().value_or(false)) co_return std::nullopt;
    }
    if (!title_ || title_->isEmpty()) co_return std::nullopt;
    auto service = service_.get();
    auto lookup = service->fetchAlbumArt(*title_);
    co_return co_await std::move(lookup);
}
