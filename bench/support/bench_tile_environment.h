#pragma once

#include "common/view/tiles/tile_list_environment.h"

// What the benchmarked lists see of the player: a current title and liked paths as set,
// actions that do nothing.
class BenchTileEnvironment : public TileListEnvironment {
public:
    std::optional<Audio> currentAudio() const override { return current; }
    bool isPlaying() const override { return playing; }
    QString queueName() const override { return {}; }
    QSet<QString> likedPaths() const override { return liked; }
    void play(QList<Audio>, QString, int) override {}
    void pause() override {}
    void resume() override {}
    void addLikedAudios(QList<Audio>) override {}
    void removeLikedAudios(QList<Audio>) override {}
    void showAddedToLikedSongs(QWidget*) override {}

    std::optional<Audio> current;
    bool playing = false;
    QSet<QString> liked;
};
