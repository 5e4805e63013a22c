/*
 * Fills the service registry with what the shell, the player and the shared views look up while
 * they run. install() first sees to the routing, then to the player's slots, which the page set
 * and the slot filling both need, and then to the remaining ports and dialogs. Entries and
 * callbacks that are checked for first stay as they are, so what was registered beforehand wins.
 * The root scope is set only after install() has run, so it is read inside callbacks and lazy
 * factories and not directly by the steps.
 */
#include "app/shell_registrations.h"

#include "app/app_restart_notifier.h"
#include "app/app_router_factory.h"
#include "app/common_handlers/common_handlers_and_commands_mixin.h"
#include "app/common_handlers/secure_bookmark_restore.h"
#include "app/lyrics_and_queue_slots.h"
#include "app/master_detail_shell.h"
#include "app/play_anywhere/scope_master_play_anywhere.h"
#include "app/play_anywhere/scope_play_anywhere_port.h"
#include "app/radio_shell_seams.h"
#include "app/scope_audio_tile_option_environment.h"
#include "app/search_shell_seams.h"
#include "app/settings_sections/settings_section_registrations.h"
#include "app/sidebar_button.h"
#include "common/data/preference_keys.h"
#include "common/navigation/play_anywhere_port.h"
#include "common/navigation/routing_manager.h"
#include "common/navigation/shell_pages.h"
#include "common/view/icons/iconz.h"
#include "custom_content/service/custom_content_playlist_export.h"
#include "custom_content/service/custom_content_service.h"
#include "custom_content/view/create_playlist_dialog.h"
#include "custom_content/view/custom_content_pages.h"
#include "custom_content/view/reset_section.h"
#include "external_path/manager/secure_bookmark_manager.h"
#include "local_audio/service/playlist_export_port.h"
#include "local_audio/view/add_to_playlist_dialog.h"
#include "local_audio/view/library_dialog_hooks.h"
#include "local_audio/view/local_audio_pages.h"
#include "local_audio/view/metadata/meta_data_content.h"
#include "local_audio/view/scope_tile_list_environment.h"
#include "platform/service_registry.h"
#include "platform/state/state_scope.h"
#include "player/manager/full_window_mode_manager.h"
#include "player/service/stream_title_art.h"
#include "player/view/mpv_metadata_stream_title.h"
#include "player/view/player_view_slots.h"
#include "player/view/player_views.h"
#include "podcasts/manager/scope_podcast_background_events.h"
#include "podcasts/view/podcast_collection_pages.h"
#include "podcasts/view/podcast_page_registrations.h"
#include "radio/view/next_station_button.h"
#include "radio/view/online_art_slot.h"
#include "radio/view/radio_pages.h"
#include "search/view/search_pages.h"
#include "settings/service/settings_selected_page_id_store.h"
#include "settings/service/settings_service.h"
#include "settings/view/scope_start_up_notes.h"
#include "settings/view/settings_button.h"
#include "settings/view/settings_pages.h"
#include "settings/view/settings_sections.h"

using namespace Qt::StringLiterals;

namespace {

// What the pages ask of the shell: the settings entry, leaving full-window mode, a restart.
void setShellActions(ShellPages& pages) {
    // The settings entry closes the drawer first.
    pages.settingsTile = []() -> QWidget* {
        return new SettingsTile(StateScope::root(), [] {
            // masterScaffold() is null while no shell is up; then there is no drawer to close.
            if (MasterDetailShell* shell = masterScaffold()) shell->closeEndDrawer();
        });
    };
    pages.leaveFullWindowMode = [] {
        // A call that comes before the root scope is set does nothing.
        if (StateScope::hasRoot())
            StateScope::root().read(fullWindowModeManagerProvider).setFullWindowMode(false);
    };
    pages.restartApp = [] { appRestartNotifier().restart(); };
}

// The side panel's entries and groups from each feature, and the shell's part in them.
void registerShellPages(ServiceRegistry& registry, PlayerViewSlots& slots) {
    // The set is filled locally and registered as the last step, so a lookup finds it only when it
    // is complete.
    auto pages = std::make_shared<ShellPages>();
    SearchPages::registerWith(*pages);
    CustomContentPages::registerWith(*pages);
    LocalAudioPages::registerWith(*pages);
    PodcastPageRegistrations::registerWith(*pages);
    SettingsPages::registerWith(*pages);
    RadioPages::registerWith(*pages);
    PodcastCollectionPages::registerWith(*pages);
    setShellActions(*pages);
    // Slots that install() has just created are still empty here; fillPlayerViewSlots fills the
    // same object afterwards.
    PlayerViews::install(*pages, slots);
    ShellRegistrations::registerPageFrame(*pages);
    pages->playAnywhere = std::make_shared<ScopeMasterPlayAnywhere>();
    // Each shell reports background events and runs the start-up commands.
    pages->firstFrame = [previous = pages->firstFrame](QWidget* shell) {
        // The hook that an earlier step may have set runs first. The capture copies it before the
        // assignment replaces it; without this call it would be lost.
        if (previous) previous(shell);
        CommonHandlersAndCommandsMixin::install(shell, StateScope::root());
    };
    registry.registerInstance(pages);
}

// The player's views get the features' tabs, art and stream titles through its slots.
void fillPlayerViewSlots(ServiceRegistry& registry, PlayerViewSlots& slots) {
    LocalAudioPages::registerWith(slots);
    PodcastPageRegistrations::registerWith(slots);
    // Has to come before the StreamTitleArt step at the end, which copies slots.onlineArt and
    // registers nothing while that is empty.
    OnlineArtSlot::install(slots);
    LyricsAndQueueSlots::install(registry, slots);
    RadioPages::registerWith(slots);
    // A fallback, checked after the features had their turn: a stream title that one of them has
    // set stays. The scope is passed as a function that gives null until the root scope exists.
    if (!slots.streamTitle) {
        slots.streamTitle = std::make_shared<MpvMetadataStreamTitle>(
            [] { return StateScope::hasRoot() ? &StateScope::root() : nullptr; });
    }
    // Likewise a fallback, used only when no feature has filled the slot.
    if (!slots.nextStationButton) {
        slots.nextStationButton = [](const QColor& iconColor, bool active,
                                     QWidget* parent) -> QWidget* {
            return new NextStationButton(StateScope::root(), iconColor, active, parent);
        };
    }
    // The stream titles look their art up where the player's picture does.
    if (!registry.isRegistered<StreamTitleArt>() && slots.onlineArt)
        registry.registerInstance(
            std::make_shared<StreamTitleArt>(StreamTitleArt{slots.onlineArt}));
}

void registerSettingsSections(ServiceRegistry& registry) {
    // A registered set is kept whole: neither the features' sections nor the reset section are
    // added to it.
    if (registry.isRegistered<SettingsSections>()) return;
    auto sections = std::make_shared<SettingsSections>();
    SettingsSectionRegistrations::registerWith(*sections);
    // Passed as a builder because the section needs the root scope, which does not exist yet at
    // this point.
    sections->set(ResetSection::index, [] { return new ResetSection(StateScope::root()); });
    registry.registerInstance(sections);
}

// Play-anywhere and the environments of the shared title lists and their option menu.
void registerSharedViewEnvironments(ServiceRegistry& registry) {
    // The explicit template argument registers the object under the port's type, which is what the
    // lookups ask for, and not under the class that implements it.
    if (!registry.isRegistered<PlayAnywherePort>())
        registry.registerInstance<PlayAnywherePort>(std::make_shared<ScopePlayAnywherePort>());
    if (!registry.isRegistered<TileListEnvironment>()) {
        // Built on first use: the root scope exists by then.
        registry.registerLazySingleton<TileListEnvironment>(
            [] { return std::make_shared<ScopeTileListEnvironment>(StateScope::root()); });
    }
    // Lazy like the tile lists' environment above: an instance made here would need the root scope
    // too early.
    if (!registry.isRegistered<AudioTileOptionEnvironment>()) {
        registry.registerLazySingleton<AudioTileOptionEnvironment>(
            [] { return std::make_shared<ScopeAudioTileOptionEnvironment>(StateScope::root()); });
    }
}

// The option menu's "Show metadata" entry opens the metadata dialog; its "Add to playlist ..."
// entry, the add-to-playlist dialog.
void registerOptionMenuDialogs(ServiceRegistry& registry) {
    if (!registry.isRegistered<AudioTileDialogHooks>())
        registry.registerInstance(std::make_shared<AudioTileDialogHooks>());
    // Fetched from the registry so that hooks registered earlier are completed, not replaced. Each
    // callback is checked on its own: with showMetaData set already, only addToPlaylist is filled
    // in.
    auto hooks = registry.get<AudioTileDialogHooks>();
    if (!hooks->showMetaData)
        hooks->showMetaData = [](Audio audio, QWidget* context) {
            MetaDataContent::show(StateScope::root(), audio, context);
        };
    if (!hooks->addToPlaylist)
        hooks->addToPlaylist = [](QList<Audio> audios, QWidget* context) {
            AddToPlaylistDialog::open(StateScope::root(), std::move(audios), context);
        };
}

// The library's "Create new playlist" cell opens the playlist section in a dialog.
void registerLibraryDialogs(ServiceRegistry& registry) {
    if (!registry.isRegistered<LibraryDialogHooks>())
        registry.registerInstance(std::make_shared<LibraryDialogHooks>());
    // Same pattern as the option menu's hooks: the registered object is completed and a callback
    // that is set stays.
    auto hooks = registry.get<LibraryDialogHooks>();
    if (!hooks->createNewPlaylist)
        hooks->createNewPlaylist = [](QWidget* context) {
            CreatePlaylistDialog::open(StateScope::root(), context);
        };
}

// The playlist page's export writes through the custom content service.
void registerPlaylistExport(ServiceRegistry& registry) {
    // The service is handed over as a LazyService and not fetched with get(), since install() runs
    // before the set-up that configures the dependencies.
    if (!registry.isRegistered<PlaylistExportPort>())
        registry.registerInstance<PlaylistExportPort>(std::make_shared<CustomContentPlaylistExport>(
            LazyService<CustomContentService>::in(registry)));
}

void registerStartUpNotes(ServiceRegistry& registry) {
    // The first lookup runs the factory, so nothing may ask for the notes before the root scope is
    // set.
    if (!registry.isRegistered<StartUpNotes>()) {
        // Built on first use: the root scope exists by then.
        registry.registerLazySingleton<StartUpNotes>(
            [] { return std::make_shared<ScopeStartUpNotes>(StateScope::root()); });
    }
}

// The ports the first-frame commands and the background handlers read.
void registerFirstFramePorts(ServiceRegistry& registry) {
    if (!registry.isRegistered<SecureBookmarkRestore>()) {
        // The first-frame commands give back access to the kept folders.
        auto restore = std::make_shared<SecureBookmarkRestore>();
        // The lambda captures nothing, and as a coroutine it should stay so: captures live in the
        // closure object, not in the coroutine's frame, and could be gone when it resumes after a
        // suspension.
        restore->restore = []() -> QCoro::Task<void> {
            auto restoring = StateScope::root().read(secureBookmarkManagerProvider).restore();
            co_await std::move(restoring);
        };
        registry.registerInstance(restore);
    }
    // The background handlers report the podcast managers of the application's scope.
    if (!registry.isRegistered<PodcastBackgroundEvents>()) {
        // The factory reads the root scope at the first lookup, so the background handlers must
        // not ask for this port earlier.
        registry.registerLazySingleton<PodcastBackgroundEvents>(
            [] { return std::make_shared<ScopePodcastBackgroundEvents>(StateScope::root()); });
    }
}

}  // namespace

void ShellRegistrations::install(ServiceRegistry& registry) {
    // The check sits here because registerRouting does not make it: a direct call registers the
    // dependencies unconditionally.
    if (!registry.isRegistered<RoutingDependencies>()) registerRouting(registry);

    if (!registry.isRegistered<PlayerViewSlots>())
        registry.registerInstance(std::make_shared<PlayerViewSlots>());
    // Read back from the registry, because the slots may have been registered by someone else, and
    // those are the ones to fill.
    const auto slots = registry.get<PlayerViewSlots>();
    // Must run before the first ShellPages::current(). That call would register the default set,
    // which has only the library's and the settings' pages; this check would then keep it, and the
    // search, podcast and radio pages would not be added.
    if (!registry.isRegistered<ShellPages>()) registerShellPages(registry, *slots);
    // Runs even when the page set was registered beforehand, since the slots need their content
    // either way.
    fillPlayerViewSlots(registry, *slots);
    registerSettingsSections(registry);
    registerSharedViewEnvironments(registry);
    registerOptionMenuDialogs(registry);
    registerLibraryDialogs(registry);
    registerPlaylistExport(registry);
    registerIconSetIndex(registry);
    registerStartUpNotes(registry);
    RadioShellSeams::install(registry);
    SearchShellSeams::install(registry);
    registerFirstFramePorts(registry);
}

void ShellRegistrations::registerRouting(ServiceRegistry& registry) {
    // The factory runs later and keeps this pointer, so the registry must outlive it.
    ServiceRegistry* r = &registry;
    registry.registerLazySingleton<RoutingDependencies>([r] {
        auto dependencies = std::make_shared<RoutingDependencies>();
        // The settings service is fetched when the routing dependencies are first asked for. It
        // has to be registered by then, but not yet when install() runs.
        dependencies->store =
            std::make_shared<SettingsSelectedPageIdStore>(r->get<SettingsService>());
        dependencies->routerFactory = &createAppRouter;
        return dependencies;
    });
}

void ShellRegistrations::registerPageFrame(ShellPages& pages) {
    // Asked anew at each call, since shells come and go: the application's content is built again
    // on a restart, while this page set stays registered.
    pages.insideShell = [] { return masterScaffold() != nullptr; };
    pages.sidebarButton = [](QWidget* parent) -> QWidget* { return new SidebarButton(parent); };
}

void ShellRegistrations::registerIconSetIndex(ServiceRegistry& registry) {
    if (registry.isRegistered<Iconz::IndexSource>()) return;
    ServiceRegistry* r = &registry;
    // Registered as a function, so each call reads the stored value afresh and a changed setting
    // shows at the next call.
    registry.registerInstance(std::make_shared<Iconz::IndexSource>([r]() -> std::optional<int> {
        // Before the set-up has registered the settings there is no index to report; returning
        // here also keeps get() from being called without a service.
        if (!r->isRegistered<SettingsService>()) return std::nullopt;
        // The condition tests whether a value is stored, not what it is: a stored 0 is returned as
        // index 0, and only a missing entry gives nullopt.
        if (auto index = r->get<SettingsService>()->getInt(PreferenceKeys::iconSetIndex))
            return static_cast<int>(*index);
        return std::nullopt;
    }));
}
