#pragma once

#include <QString>

// The kind of page a list of audios comes from; with the page id it names that list
// everywhere. The order of the values is part of the contract.
enum class AudioPageType {
    allTitlesView,
    artist,
    likedAudio,
    playlist,
    album,
    radio,
    podcast,
    none
};

// "AudioPageType.radio".
QString toDebugText(AudioPageType type);
