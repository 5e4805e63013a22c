#pragma once

#include "common/data/audio.h"
#include "local_audio/data/tag_changes.h"

#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

class Database;

// Where one title's tag edit lands in the library tables.
struct TrackUpdateResult {
    // False when the title's path is not stored: nothing changed.
    bool found = false;
    // The title's album after the change; none when it ends without an album.
    std::optional<qint64> albumId{};
};

// The library side of a tag edit. One job on the database thread, one transaction. Keeps
// nothing but the database and may be dropped while its job runs.
class LibraryTagDao {
public:
    explicit LibraryTagDao(std::shared_ptr<Database> database);

    // Updates the title's row by path with the present changes, moving it to the album of
    // its (new) artist and album name, created when missing, and stores the first picture
    // as that album's art. Albums, artists and genres that lose their last title stay.
    QCoro::Task<TrackUpdateResult> updateSingleTrackInDb(Audio audio, TagChanges changes);

    // Stores lyrics found online on every title of that name by that artist, on that album
    // when one is given, else on titles without an album. The files are not touched.
    QCoro::Task<void> updateLyricsForTitleAndArtistAndAlbum(std::optional<QString> album,
                                                            QString artist, QString lyrics,
                                                            QString title);

private:
    std::shared_ptr<Database> db_;
};
