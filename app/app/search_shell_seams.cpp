#include "app/search_shell_seams.h"

#include "app/shell_command_hooks.h"
#include "common/navigation/search_port.h"
#include "platform/service_registry.h"
#include "platform/state/state_scope.h"
#include "player/view/player_view_slots.h"
#include "podcasts/view/podcast_page.h"
#include "search/manager/search_manager.h"
#include "search/view/search_page_slots.h"

void SearchShellSeams::install(ServiceRegistry& registry) {
    if (!registry.isRegistered<SearchPort>()) {
        // Built on first use: the root scope exists by then.
        registry.registerLazySingleton<SearchPort>(
            [] { return std::make_shared<SearchPortForwarder>(StateScope::root()); });
    }
    if (!registry.isRegistered<ShellCommandHooks>())
        registry.registerInstance(std::make_shared<ShellCommandHooks>());
    auto hooks = registry.get<ShellCommandHooks>();
    if (!hooks->setSearchAudioType) {
        hooks->setSearchAudioType = [](AudioType type) {
            StateScope::root().read(searchManagerProvider).setAudioType(type);
        };
    }
    if (!registry.isRegistered<SearchPageSlots>()) {
        // The podcast and station pages are the ones the player's title opens.
        auto slots = std::make_shared<SearchPageSlots>();
        ServiceRegistry* r = &registry;
        // A podcast found by search opens with its primary genre, which the page stores.
        slots->podcastPage = [](const QString& feedUrl,
                                const std::optional<QString>& genre) -> QWidget* {
            return new PodcastPage(StateScope::root(), feedUrl, genre);
        };
        slots->stationPage = [r](const QString& uuid) -> QWidget* {
            if (!r->isRegistered<PlayerViewSlots>()) return nullptr;
            auto player = r->get<PlayerViewSlots>();
            return player->stationPage ? player->stationPage(uuid) : nullptr;
        };
        registry.registerInstance(slots);
    }
}
