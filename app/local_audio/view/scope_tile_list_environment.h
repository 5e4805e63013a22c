/*
 * Declares a tile list environment that gets its answers and change signals from a scope's
 * managers and keeps only the liked paths itself.
 */
#pragma once

#include "common/view/tiles/tile_list_environment.h"
#include "platform/state/subscription.h"

#include <vector>

class StateScope;

// The tile list environment over the player's and the library's state managers of a scope.
class ScopeTileListEnvironment : public TileListEnvironment {
    Q_OBJECT
public:
    explicit ScopeTileListEnvironment(StateScope& scope, QObject* parent = nullptr);
    ~ScopeTileListEnvironment() override;

    std::optional<Audio> currentAudio() const override;
    bool isPlaying() const override;
    QString queueName() const override;
    QSet<QString> likedPaths() const override;

    void play(QList<Audio> audios, QString listName, int index) override;
    void pause() override;
    void resume() override;
    void addLikedAudios(QList<Audio> audios) override;
    void removeLikedAudios(QList<Audio> audios) override;
    void showAddedToLikedSongs(QWidget* context) override;

private:
    // Held by reference, so the scope must outlive this object.
    StateScope& scope_;
    std::vector<Subscription> subscriptions_;
    // Starts empty and is replaced whole by the listener on the liked paths; a failed reload
    // without a value leaves it as it was.
    QSet<QString> liked_;
};
