#include "radio/manager/online_art_manager.h"

#include "extensions/ref_x.h"
#include "platform/service_registry.h"
#include "radio/service/online_art_service.h"
#include "settings/manager/settings_manager.h"
#include "settings/service/preference_keys.h"
#include "settings/service/settings_service.h"

QCoro::Task<std::optional<QString>> OnlineArtManager::build(Ref& ref) {
    RefX::cacheFor(ref, cacheTime);
    auto& registry = ServiceRegistry::instance();
    if (registry.isRegistered<SettingsService>()) {
        const auto& dataSafe = ref.watch(settingsBoolManagerProvider(PreferenceKeys::dataSafeMode));
        if (dataSafe.state().value_or(false)) co_return std::nullopt;
    }
    if (!title_ || title_->isEmpty()) co_return std::nullopt;
    auto service = registry.get<OnlineArtService>();
    auto lookup = service->fetchAlbumArt(*title_);
    co_return co_await std::move(lookup);
}
