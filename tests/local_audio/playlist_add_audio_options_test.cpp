/*
 * Checks which library titles are offered for adding to a playlist, and how they are found and
 * labelled. Titles the playlist already holds are dropped first, and all positions count within
 * what remains: /m/c is third in the library but has position 1.
 */
#include "local_audio/data/playlist_add_audio_options.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

Audio addOptionTitle(const QString& path, std::optional<QString> artist,
                     std::optional<QString> title) {
    return Audio(AudioData{.path = path, .title = title, .artist = artist});
}

QStringList addOptionPaths(const PlaylistAddAudioOptions& options, const QString& text) {
    QStringList paths;
    for (int index : options.filter(text)) paths << *options.candidate(index).path();
    return paths;
}

}  // namespace

// The playlist's entry shares only its path with the library title, not artist or title, so the
// path alone decides what is left out.
TEST(PlaylistAddAudioOptions,
     OffersTheLibraryTitlesThePlaylistLacksMatchingArtistAndTitleTogether) {
    const QList<Audio> library{
        addOptionTitle(u"/m/a"_s, u"ABBA"_s, u"Dancing Queen"_s),
        addOptionTitle(u"/m/b"_s, u"ABBA"_s, u"Money"_s),
        addOptionTitle(u"/m/c"_s, u"The Cure"_s, u"Lullaby"_s),
        addOptionTitle(u"/m/d"_s, std::nullopt, u"Untitled"_s),
    };
    // The playlist holds /m/b: never offered, whatever is typed.
    const PlaylistAddAudioOptions options(library, {addOptionTitle(u"/m/b"_s, u"x"_s, u"y"_s)});
    // The text is sought in artist, blank and title: "bba danc" lies in "ABBA Dancing Queen",
    // though not in the label "ABBA - Dancing Queen".
    const struct {
        QString text;
        QStringList expected;
    } cases[] = {
        {u""_s, {u"/m/a"_s, u"/m/c"_s, u"/m/d"_s}},  // library order
        {u"abba"_s, {u"/m/a"_s}},                    // another letter case
        {u"bba danc"_s, {u"/m/a"_s}},                // end of artist, blank, start of title
        {u"CURE LULL"_s, {u"/m/c"_s}},
        {u"money"_s, {}},
        {u" untitled"_s, {u"/m/d"_s}},  // a missing artist joins as an empty text
        {u"queen abba"_s, {}},          // artist first, then title
    };
    for (const auto& c : cases)
        EXPECT_EQ(addOptionPaths(options, c.text), c.expected) << c.text.toStdString();
    EXPECT_EQ(options.label(0), u"ABBA - Dancing Queen"_s);
    QList<int> shown;
    const QList<AutoCompleteOption> rows = options.rows(u"cure"_s, &shown);
    // Names the candidate behind each row, so a chosen row leads back to its title.
    EXPECT_EQ(shown, QList<int>{1});
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first().title, u"The Cure - Lullaby"_s);
    EXPECT_EQ(options.rows(QString(), &shown).size(), 3);
}
