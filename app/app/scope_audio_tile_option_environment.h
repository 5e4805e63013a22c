#pragma once

#include "common/view/option_menu/audio_tile_option_environment.h"
#include "local_audio/data/playlist_change.h"
#include "platform/state/subscription.h"

#include <qcoro/qcorotask.h>

#include <vector>

class StateScope;

// The option menu's environment over the state managers of a scope.
class ScopeAudioTileOptionEnvironment : public AudioTileOptionEnvironment {
    Q_OBJECT
public:
    explicit ScopeAudioTileOptionEnvironment(StateScope& scope, QObject* parent = nullptr);

    AudioTileOptionState state() const override;

    void insertIntoQueue(QList<Audio> audios) override;
    void play(QList<Audio> audios, QString listName) override;
    void removeFrom(QString pageId, QList<Audio> audios) override;
    void addToPlaylist(QList<Audio> audios, QWidget* context) override;
    void showArtistPage(QString artist) override;
    void showAlbumPage(qint64 albumId) override;
    void showMetaData(Audio audio, QWidget* context) override;
    void toggleHideCompletedEpisodes() override;
    void checkForUpdates(QString feedUrl) override;
    void toggleDownloadsOnly() override;
    void showQueue() override;

protected:
    // The library's operations behind the remove entry.
    virtual QCoro::Task<void> removeLikedAudios(QList<Audio> audios);
    virtual QCoro::Task<void> changePlaylist(PlaylistChange change);
    // The titles of the album; empty when the library no longer knows it.
    virtual QCoro::Task<QList<Audio>> findAlbum(qint64 albumId);

private:
    void watchState() const;

    StateScope& scope_;
    // Made on the first read: the managers exist from the first menu on, not from start-up.
    mutable std::vector<Subscription> subscriptions_;
};
