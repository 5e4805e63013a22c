/*
 * Builds the text form of an artist titles key from the artist and the sort order's name.
 */
#include "local_audio/data/artist_titles_key.h"

using namespace Qt::StringLiterals;

QString ArtistTitlesKey::toString() const {
    // Indexed by the filter's integer value, so the order here must follow AudioFilter's.
    static const char16_t* const names[] = {u"discAndTrack", u"title", u"artist",
                                            u"album",        u"genre", u"year"};
    return artist + u", AudioFilter."_s + QString::fromUtf16(names[int(filter)]);
}
