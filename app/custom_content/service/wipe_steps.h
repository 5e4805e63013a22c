#pragma once

#include <qcoro/qcorotask.h>

// The stores a wipe empties, one call per kind. The application fills it from its services;
// each call throws when its store could not be emptied.
class WipeSteps {
public:
    virtual ~WipeSteps() = default;

    // The podcast tables (the downloaded files with them) and every saved position.
    virtual QCoro::Task<void> wipePodcasts() = 0;
    // The starred stations and favourite tags.
    virtual QCoro::Task<void> wipeRadio() = 0;
    // The library tables, the chosen folder ("") and the scanned-files count (0).
    virtual QCoro::Task<void> wipeLocalAudio() = 0;
    // Stops the player and forgets its saved state.
    virtual QCoro::Task<void> resetPlayer() = 0;
    // Every preference, every credential and the folder bookmarks.
    virtual QCoro::Task<void> wipeSettings() = 0;
    // Compacts the database file.
    virtual QCoro::Task<void> reclaimDiskSpace() = 0;
};
