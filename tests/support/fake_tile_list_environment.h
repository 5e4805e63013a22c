/*
 * Answers a tile list's questions from plain fields and notes each command as a text line in
 * `calls`. Playback commands are only noted: they leave `current` and `playing` alone, and a test
 * moves those with setCurrent(). The like commands do change `liked` and signal it, so a view gets
 * its own request back as new state.
 */
#pragma once

#include "common/view/tiles/tile_list_environment.h"

#include <QStringList>

// Records what a list asks of the player and the library.
class FakeTileListEnvironment : public TileListEnvironment {
public:
    std::optional<Audio> current;
    bool playing = false;
    QString queue;
    QSet<QString> liked;
    QStringList calls;
    QList<Audio> lastPlayed;

    std::optional<Audio> currentAudio() const override { return current; }
    bool isPlaying() const override { return playing; }
    QString queueName() const override { return queue; }
    QSet<QString> likedPaths() const override { return liked; }

    void play(QList<Audio> audios, QString listName, int index) override {
        lastPlayed = audios;
        calls << QStringLiteral("play:%1:%2:%3").arg(listName).arg(audios.size()).arg(index);
    }
    void pause() override { calls << QStringLiteral("pause"); }
    void resume() override { calls << QStringLiteral("resume"); }
    void addLikedAudios(QList<Audio> audios) override {
        // The number is that of the request: audios without a path or already liked count too,
        // though `liked` does not grow for them.
        calls << QStringLiteral("like:%1").arg(audios.size());
        for (const Audio& a : audios)
            if (a.path()) liked.insert(*a.path());
        Q_EMIT likedPathsChanged();
    }
    void removeLikedAudios(QList<Audio> audios) override {
        calls << QStringLiteral("unlike:%1").arg(audios.size());
        for (const Audio& a : audios)
            if (a.path()) liked.remove(*a.path());
        Q_EMIT likedPathsChanged();
    }

    void showAddedToLikedSongs(QWidget*) override { calls << QStringLiteral("toast"); }

    void setCurrent(std::optional<Audio> audio, bool isPlaying) {
        current = std::move(audio);
        playing = isPlaying;
        // Both fields are set before the first signal, so its slots already read the new playing
        // state.
        Q_EMIT currentAudioChanged();
        Q_EMIT playingChanged();
    }
};
