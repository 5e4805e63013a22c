#pragma once

#include "common/data/audio.h"
#include "common/view/option_menu/audio_tile_option_entries.h"

#include <QList>
#include <QObject>
#include <QString>

class QWidget;
class ServiceRegistry;

// What the option menu reads and does outside itself: the player, the library, the podcast
// filters and the dialogs of other features. The application registers one over its state
// managers; tests register their own.
class AudioTileOptionEnvironment : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Also starts the watching that `changed` reports.
    virtual AudioTileOptionState state() const = 0;

    virtual void insertIntoQueue(QList<Audio> audios) = 0;
    virtual void play(QList<Audio> audios, QString listName) = 0;
    // From the liked titles for "likedAudios", else from the playlist named `pageId`.
    virtual void removeFrom(QString pageId, QList<Audio> audios) = 0;
    virtual void addToPlaylist(QList<Audio> audios, QWidget* context) = 0;
    virtual void showArtistPage(QString artist) = 0;
    // Opens the album's page when the library still knows the album.
    virtual void showAlbumPage(qint64 albumId) = 0;
    virtual void showMetaData(Audio audio, QWidget* context) = 0;
    virtual void toggleHideCompletedEpisodes() = 0;
    virtual void checkForUpdates(QString feedUrl) = 0;
    virtual void toggleDownloadsOnly() = 0;
    // Full-window mode, where the queue is visible.
    virtual void showQueue() = 0;

    // The registered environment, or null.
    static AudioTileOptionEnvironment* registered(ServiceRegistry& services);

Q_SIGNALS:
    // The state changed: an open menu is built again.
    void changed();
};

// The dialogs of other features that the menu opens. The feature that owns a dialog fills
// its hook in the registered instance; an empty hook leaves the entry without effect.
struct AudioTileDialogHooks {
    std::function<void(QList<Audio> audios, QWidget* context)> addToPlaylist;
    std::function<void(Audio audio, QWidget* context)> showMetaData;
    // The radio's tappable tag bar of a station, for the metadata dialog; without one the
    // dialog shows the tags as text.
    std::function<QWidget*(Audio station, QWidget* parent)> stationTagBar;

    // The registered hooks, or null.
    static std::shared_ptr<AudioTileDialogHooks> registered(ServiceRegistry& services);
};
