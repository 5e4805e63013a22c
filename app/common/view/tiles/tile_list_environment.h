#pragma once

#include "common/data/audio.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

class QWidget;
class ServiceRegistry;

#include <optional>

// What title lists and like buttons read and do outside themselves: the player's current audio
// and playing state, the liked paths of the library, and the operations behind a tap. The
// application's one lives on the root state scope (ScopeTileListEnvironment); tests may give
// their own.
class TileListEnvironment : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual std::optional<Audio> currentAudio() const = 0;
    virtual bool isPlaying() const = 0;
    // The name of the player's queue.
    virtual QString queueName() const = 0;
    // The last known liked paths (empty until loaded).
    virtual QSet<QString> likedPaths() const = 0;

    virtual void play(QList<Audio> audios, QString listName, int index) = 0;
    virtual void pause() = 0;
    virtual void resume() = 0;
    virtual void addLikedAudios(QList<Audio> audios) = 0;
    virtual void removeLikedAudios(QList<Audio> audios) = 0;
    // After a like: a toast "Added to Liked Songs" with an action that opens that page,
    // unless that page is the one shown.
    virtual void showAddedToLikedSongs(QWidget* context) = 0;

    // The registry's environment.
    static TileListEnvironment& in(ServiceRegistry& services);

Q_SIGNALS:
    void currentAudioChanged();
    void playingChanged();
    void queueChanged();
    void likedPathsChanged();
};
