/*
 * Gives the option menu of an audio tile its state and carries out its entries through the
 * managers of one scope. state() takes a fresh snapshot on each call, and its first call also
 * subscribes to the managers behind it, so that changed tells the menu to read again. Entries that
 * need a task hand it to detachLogged and return without waiting, all under one log tag. Dialogs
 * come from hooks that other features may have filled, and pages open through LibraryNavigation.
 */
#include "app/scope_audio_tile_option_environment.h"

#include "common/data/audio_type.h"
#include "common/data/preference_keys.h"
#include "local_audio/manager/liked_audios_manager.h"
#include "local_audio/manager/playlist_ids_manager.h"
#include "local_audio/persistence/library_query_dao.h"
#include "local_audio/view/library_navigation.h"
#include "platform/async.h"
#include "platform/service_registry.h"
#include "platform/state/state_scope.h"
#include "player/manager/current_audio_manager.h"
#include "player/manager/full_window_mode_manager.h"
#include "player/manager/queue_manager.h"
#include "podcasts/manager/podcast_downloads_only_manager.h"
#include "podcasts/manager/podcast_updates_manager.h"
#include "podcasts/manager/subscribed_podcasts_manager.h"
#include "settings/manager/settings_manager.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace {

const QString kOptionMenuTag = u"AudioTileOptionMenu"_s;

}  // namespace

ScopeAudioTileOptionEnvironment::ScopeAudioTileOptionEnvironment(StateScope& scope, QObject* parent)
    : AudioTileOptionEnvironment(parent), scope_(scope) {}

void ScopeAudioTileOptionEnvironment::watchState() const {
    // A filled list means the subscriptions are already made; without this check every read of the
    // state would add another set and multiply the signals.
    if (!subscriptions_.empty()) return;
    // state() is const but emitting the signal is not, hence the cast.
    auto* self = const_cast<ScopeAudioTileOptionEnvironment*>(this);
    // Takes any arguments, so one callback fits managers whose states have different types.
    auto changed = [self](const auto&...) { Q_EMIT self->changed(); };
    // The managers listened to here are the ones state() reads. A field added there from another
    // manager needs its own subscription, or the menu will not hear of its changes.
    subscriptions_.push_back(scope_.listen(currentAudioManagerProvider, changed));
    subscriptions_.push_back(
        scope_.listen(settingsBoolManagerProvider(PreferenceKeys::hideCompletedEpisodes), changed));
    subscriptions_.push_back(scope_.listen(podcastDownloadsOnlyManagerProvider, changed));
    subscriptions_.push_back(scope_.listen(subscribedPodcastsManagerProvider, changed));
}

AudioTileOptionState ScopeAudioTileOptionEnvironment::state() const {
    // Subscribes before reading, so no change can slip in between unnoticed.
    watchState();
    AudioTileOptionState state;
    const std::optional<Audio>& current = scope_.read(currentAudioManagerProvider).state();
    // False as well when nothing is current.
    state.localCurrent = current && current->audioType() == AudioType::local;
    // A setting without a value counts as off.
    state.hideCompletedEpisodes =
        scope_.read(settingsBoolManagerProvider(PreferenceKeys::hideCompletedEpisodes))
            .state()
            .value_or(false);
    state.downloadsOnly = scope_.read(podcastDownloadsOnlyManagerProvider).state();
    // Without a value, as before the first load has finished, the set stays empty and no feed
    // counts as subscribed.
    if (const auto* feeds = scope_.read(subscribedPodcastsManagerProvider).state().valueOrNull()) {
        for (const QString& feed : feeds->values()) state.subscribedFeedUrls.insert(feed);
    }
    return state;
}

void ScopeAudioTileOptionEnvironment::insertIntoQueue(QList<Audio> audios) {
    detachLogged(scope_.read(queueManagerProvider).insertIntoQueue(std::move(audios)),
                 kOptionMenuTag);
}

void ScopeAudioTileOptionEnvironment::play(QList<Audio> audios, QString listName) {
    detachLogged(
        scope_.read(currentAudioManagerProvider).play(std::move(audios), std::move(listName), 0),
        kOptionMenuTag);
}

void ScopeAudioTileOptionEnvironment::removeFrom(QString pageId, QList<Audio> audios) {
    // The liked titles have a reserved page id and a manager of their own; any other id is taken
    // to be that of a playlist.
    if (pageId == QStringView(PlaylistChange::likedAudiosId)) {
        detachLogged(removeLikedAudios(std::move(audios)), kOptionMenuTag);
        return;
    }
    PlaylistChange change;
    change.id = std::move(pageId);
    change.audios = std::move(audios);
    change.action = PlaylistAction::removeFrom;
    change.fromExternalSource = false;
    detachLogged(changePlaylist(std::move(change)), kOptionMenuTag);
}

QCoro::Task<void> ScopeAudioTileOptionEnvironment::removeLikedAudios(QList<Audio> audios) {
    // The liked titles' manager is dropped when no page shows it: held until the change is in.
    auto hold = scope_.watch(likedAudiosManagerProvider);
    // hold lives in the coroutine frame until the removal below has completed, and only then lets
    // the manager go.
    auto removing = hold.manager().removeLikedAudios(std::move(audios));
    co_await std::move(removing);
}

QCoro::Task<void> ScopeAudioTileOptionEnvironment::changePlaylist(PlaylistChange change) {
    auto changing =
        scope_.read(playlistIDsManagerProvider).createOrChangePlaylist(std::move(change));
    co_await std::move(changing);
}

QCoro::Task<QList<Audio>> ScopeAudioTileOptionEnvironment::findAlbum(qint64 albumId) {
    // The local pointer keeps the DAO alive while the query is suspended.
    auto queries = ServiceRegistry::instance().get<LibraryQueryDao>();
    auto loading = queries->loadAlbum(albumId);
    co_return co_await std::move(loading);
}

void ScopeAudioTileOptionEnvironment::addToPlaylist(QList<Audio> audios, QWidget* context) {
    // Does nothing when no hooks are registered or this slot is empty, so the entry needs no
    // dialog to be present.
    if (auto hooks = AudioTileDialogHooks::registered(scope_.services());
        hooks && hooks->addToPlaylist)
        hooks->addToPlaylist(std::move(audios), context);
}

void ScopeAudioTileOptionEnvironment::showMetaData(Audio audio, QWidget* context) {
    // Checked separately from addToPlaylist, as one hook may be filled without the other.
    if (auto hooks = AudioTileDialogHooks::registered(scope_.services());
        hooks && hooks->showMetaData)
        hooks->showMetaData(std::move(audio), context);
}

void ScopeAudioTileOptionEnvironment::showArtistPage(QString artist) {
    LibraryNavigation::openArtist(scope_, artist);
}

void ScopeAudioTileOptionEnvironment::showAlbumPage(qint64 albumId) {
    // The lambda captures nothing and takes its values as parameters, because a coroutine copies
    // parameters into its frame, while captures would vanish with the temporary lambda at the end
    // of this statement.
    detachLogged(
        [](QPointer<ScopeAudioTileOptionEnvironment> self, qint64 albumId) -> QCoro::Task<void> {
            // QCoro tasks start running at once, so self is still valid here; only the wait below
            // can outlast it.
            auto finding = self->findAlbum(albumId);
            const QList<Audio> titles = co_await std::move(finding);
            // The environment may have been destroyed during the query, which leaves self null. An
            // album without titles opens no page.
            if (!self || titles.isEmpty()) co_return;
            LibraryNavigation::openAlbum(self->scope_, albumId);
        }(QPointer<ScopeAudioTileOptionEnvironment>(this), albumId),
        kOptionMenuTag);
}

void ScopeAudioTileOptionEnvironment::toggleHideCompletedEpisodes() {
    detachLogged(
        scope_.read(settingsBoolManagerProvider(PreferenceKeys::hideCompletedEpisodes)).toggle(),
        kOptionMenuTag);
}

void ScopeAudioTileOptionEnvironment::checkForUpdates(QString feedUrl) {
    PodcastUpdateCapsule capsule;
    capsule.type = PodcastUpdateType::update;
    // Limits the update to this one feed.
    capsule.feedUrls = QStringList{std::move(feedUrl)};
    detachLogged(scope_.read(podcastUpdatesManagerProvider).run(std::move(capsule)),
                 kOptionMenuTag);
}

void ScopeAudioTileOptionEnvironment::toggleDownloadsOnly() {
    scope_.read(podcastDownloadsOnlyManagerProvider).toggle();
}

void ScopeAudioTileOptionEnvironment::showQueue() {
    // The queue is shown by entering full window mode. The mode is set and not toggled, so
    // choosing the entry again does not leave it.
    scope_.read(fullWindowModeManagerProvider).setFullWindowMode(true);
}
