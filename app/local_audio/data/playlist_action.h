#pragma once

// What a PlaylistChange does to a playlist or to the liked titles.
enum class PlaylistAction {
    create,
    addTo,
    replaceWith,
    removeFrom,
    moveWithin,
    updateName,
    delete_
};
