/*
 * Derives the family key, the printed form and the retry id of a lyrics request. The key includes
 * `fetchOnline`, so the same title with and without the online service makes two entries, while
 * the retry id leaves it out.
 */
#include "lyrics/data/lyrics_and_art_param.h"

#include <tuple>

using namespace Qt::StringLiterals;

namespace {

struct LyricsParamKey {
    QString audio;
    std::optional<QString> title;
    std::optional<QString> artist;
    bool fetchOnline;
    bool operator==(const LyricsParamKey&) const = default;
};

size_t qHash(const LyricsParamKey& k, size_t seed = 0) {
    // An absent title or artist hashes as a one-character mark, apart from an empty one; equality
    // compares the optionals themselves.
    return qHashMulti(seed, k.audio, k.title.value_or(u"\x01"_s), k.artist.value_or(u"\x01"_s),
                      k.fetchOnline);
}

QString lyricsParamText(const std::optional<QString>& v) {
    return v ? u"\""_s + *v + u"\""_s : u"null"_s;
}

}  // namespace

FamilyKey LyricsAndArtParam::key() const {
    return FamilyKey(
        LyricsParamKey{audio ? audio->identityKey() : QString(), title, artist, fetchOnline});
}

QString LyricsAndArtParam::toString() const {
    return u"LyricsAndArtParam(audio: "_s + (audio ? audio->identityKey() : u"null"_s) +
           u", title: "_s + lyricsParamText(title) + u", artist: "_s + lyricsParamText(artist) +
           u", fetchOnline: "_s + (fetchOnline ? u"true"_s : u"false"_s) + u")"_s;
}

QString LyricsAndArtParam::retryId() const {
    QString source;
    if (audio)
        source = audio->path().value_or(audio->url().value_or(audio->uuid().value_or(QString())));
    // Both underscores stay when a part is absent: path "/a.mp3", no title and artist "B" give
    // "/a.mp3__B".
    return source + u"_"_s + title.value_or(QString()) + u"_"_s + artist.value_or(QString());
}
