/*
 * Merges tag edits into a new draft and parses the number fields typed by the user.
 */
#include "local_audio/data/change_metadata_capsule.h"

// An absent field in `changes` keeps the current value, so a merge can replace an edit but not
// withdraw it; an empty text still counts as present and replaces.
ChangeMetadataCapsule ChangeMetadataCapsule::copyWith(const ChangeMetadataCapsule& changes) const {
    ChangeMetadataCapsule next = *this;
    if (changes.title) next.title = changes.title;
    if (changes.artist) next.artist = changes.artist;
    if (changes.album) next.album = changes.album;
    if (changes.genre) next.genre = changes.genre;
    if (changes.trackNumber) next.trackNumber = changes.trackNumber;
    if (changes.discNumber) next.discNumber = changes.discNumber;
    if (changes.discTotal) next.discTotal = changes.discTotal;
    if (changes.pictures) next.pictures = changes.pictures;
    return next;
}

std::optional<qint64> ChangeMetadataCapsule::number(const std::optional<QString>& text) {
    if (!text) return std::nullopt;
    const QString t = text->trimmed();
    // Five characters are enough for 65535 and keep the conversion below far from overflow;
    // leading zeros count, so "00007" gives 7 but "000007" is refused.
    if (t.isEmpty() || t.size() > 5) return std::nullopt;
    for (QChar c : t) {
        if (c < u'0' || c > u'9') return std::nullopt;
    }
    const qint64 v = t.toLongLong();
    if (v < 1 || v > 65535) return std::nullopt;
    return v;
}
