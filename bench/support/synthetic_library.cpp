/*
 * Derives every field of a title from its index alone, so the same index gives the same title in
 * each run.
 */
#include "support/synthetic_library.h"

using namespace Qt::StringLiterals;

AudioData SyntheticLibrary::title(int i) {
    // i = 57 gives album 5, artist 1, track 8, year 1961.
    const int album = i / 10, artist = album / 5;
    AudioData d;
    d.path = u"/music/Artist %1/Album %2/%3.flac"_s.arg(artist).arg(album).arg(i);
    d.title = u"Title %1 of album %2"_s.arg(i % 10 + 1).arg(album);
    d.artist = u"Artist %1"_s.arg(artist);
    d.albumArtist = d.artist;
    d.album = u"Album %1"_s.arg(album);
    d.genre = u"Genre %1"_s.arg(artist % 60);
    d.trackNumber = i % 10 + 1;
    d.year = 1960 + artist % 60;
    d.durationMs = 180000.0;
    return d;
}
