/*
 * Builds the library's settings: a tile with the music folder and two stored switches. Choosing a
 * folder runs as a coroutine that asks for the path, stores it, starts a load and saves a
 * bookmark. The tile is not updated by that coroutine; it follows the stored setting through a
 * watch, so a change made elsewhere shows up too.
 */
#include "local_audio/view/local_audio_section.h"

#include "common/data/preference_keys.h"
#include "external_path/service/external_path_service.h"
#include "external_path/service/secure_bookmark_service.h"
#include "l10n/app_localizations.h"
#include "local_audio/manager/local_audio_manager.h"
#include "platform/async.h"
#include "platform/logger.h"
#include "platform/service_registry.h"
#include "platform/state/state_scope.h"
#include "settings/manager/settings_manager.h"
#include "settings/view/preference_switch.h"
#include "settings/view/settings_list_tile.h"

#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {
const QString kTag = u"LocalAudioSection"_s;

// A long path breaks after its separators rather than widening the page.
QString breakablePath(const QString& path) {
    QString shown = path;
    // Puts a zero-width space after each slash, where a line may wrap. The result is for display
    // only: the added characters would make it a different path.
    shown.replace(u'/', u"/\u200B"_s);
    return shown;
}
}  // namespace

LocalAudioSection::LocalAudioSection(StateScope& scope, QWidget* parent)
    : SettingsSection(AppLocalizations::of().localAudio(), {}, parent), scope_(scope) {
    setObjectName(u"localAudioSection"_s);
    const auto& l10n = AppLocalizations::of();
    select_ = new QPushButton(l10n.select());
    select_->setObjectName(u"selectMusicFolder"_s);
    musicFolder_ = new SettingsListTile(ListTilePosition::first, {}, l10n.musicCollectionLocation(),
                                        {}, select_);
    musicFolder_->setObjectName(u"musicFolderTile"_s);
    addEntry(musicFolder_);
    // "Don't show again: "Failed to import the following files"".
    QString failed = l10n.failedToImport();
    // The text is quoted inside another sentence, where its colon would be out of place.
    failed.remove(u':');
    addEntry(PreferenceSwitch::tile(scope, PreferenceKeys::neverShowImportFails,
                                    ListTilePosition::middle,
                                    l10n.dontShowAgain() + u": \""_s + failed + u"\""_s));
    // Only stored: no part of the library reads it yet.
    addEntry(PreferenceSwitch::tile(scope, PreferenceKeys::groupAlbumsOnlyByAlbumName,
                                    ListTilePosition::last, l10n.groupAlbumsOnlyByAlbumName(),
                                    l10n.groupAlbumsOnlyByAlbumNameDescription()));
    connect(select_, &QPushButton::clicked, this,
            [this] { detachLogged(selectMusicFolder(scope_), kTag); });

    scope.watch(settingsStringManagerProvider(PreferenceKeys::directory), this,
                [this] { showFolder(); });
    // Shows the folder already stored, without waiting for the setting to change.
    showFolder();
}

void LocalAudioSection::showFolder() {
    const auto& folder =
        scope_.read(settingsStringManagerProvider(PreferenceKeys::directory)).state();
    // While no folder is stored, the description is empty.
    musicFolder_->setDescription(breakablePath(folder.value_or(QString())));
}

// Works from the scope alone and touches no member, so it does not depend on the section staying
// open while the folder is chosen. Returns the chosen folder, or nullopt if there was none.
QCoro::Task<std::optional<QString>> LocalAudioSection::selectMusicFolder(StateScope& scope) {
    auto paths = scope.services().get<ExternalPathService>();
    const QString current = scope.read(settingsStringManagerProvider(PreferenceKeys::directory))
                                .state()
                                .value_or(QString());
    auto choosing = paths->getPathOfDirectory(current);
    const std::optional<QString> folder = co_await std::move(choosing);
    // Leaving without a choice changes nothing: the old folder stays stored and no load starts.
    if (!folder) co_return std::nullopt;
    Logger::i(u"Selected directory: "_s + *folder, kTag);
    auto storing =
        scope.read(settingsStringManagerProvider(PreferenceKeys::directory)).set(*folder);
    // Waits for the setting to be stored before the load starts, so both refer to the same folder.
    co_await std::move(storing);
    // Not awaited: a load can take long, and the caller gets the folder while it is still running.
    // The path is passed along directly.
    detachLogged(scope.read(localAudioManagerProvider).initAudios(*folder), kTag);
    // Keeps the folder readable at the next start where the platform asks for that.
    auto bookmarks = scope.services().get<SecureBookmarkService>();
    detachLogged(bookmarks->saveBookmarkFor(*folder, PreferenceKeys::directoryBookmark), kTag);
    co_return folder;
}
