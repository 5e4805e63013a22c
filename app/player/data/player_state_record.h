#pragma once

#include <QString>

#include <optional>

// The saved player state as its five stored texts; all absent when nothing was saved.
struct PlayerStateRecord {
    std::optional<QString> audioJson;
    std::optional<QString> duration;
    std::optional<QString> position;
    std::optional<QString> rate;
    std::optional<QString> volume;

    bool operator==(const PlayerStateRecord&) const = default;
};
