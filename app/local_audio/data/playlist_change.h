#pragma once

#include "common/data/audio.h"
#include "local_audio/data/playlist_action.h"

#include <QList>
#include <QString>

#include <optional>

// One request to change a playlist (named by `id`) or the liked titles (`id`
// "likedAudios"). Indices of a move follow the reorderable-list convention: `newIndex`
// counts positions before the moved title is taken out.
struct PlaylistChange {
    QString id;
    std::optional<QList<Audio>> audios{};
    PlaylistAction action = PlaylistAction::addTo;
    std::optional<int> oldIndex{};
    std::optional<int> newIndex{};
    std::optional<QString> newName{};
    bool fromExternalSource = false;

    static constexpr const char16_t* likedAudiosId = u"likedAudios";
};
