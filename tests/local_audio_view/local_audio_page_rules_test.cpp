/*
 * Tables of inputs and expected results pin four free functions behind the local audio page:
 * stored index to view, progress to text, album order with the pinned ones first, and the pixel
 * size for decoding a cover. They are called directly, with no widgets or database.
 */
#include "local_audio/view/local_audio_page_rules.h"
#include "l10n/localization_scope.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Qt::StringLiterals;

TEST(LocalAudioPageRules, TheStoredIndexChoosesATabWithinRange) {
    const std::vector<std::pair<std::optional<qint64>, LocalAudioView>> cases{
        {std::nullopt, LocalAudioView::titles},
        {0, LocalAudioView::titles},
        {1, LocalAudioView::artists},
        {2, LocalAudioView::albums},
        {3, LocalAudioView::genres},
        {4, LocalAudioView::playlists},
        {7, LocalAudioView::playlists},
        {-1, LocalAudioView::titles},
    };
    // The -99 only labels the absent index in a failure message, apart from the -1 row.
    for (const auto& [index, view] : cases)
        EXPECT_EQ(localAudioViewForIndex(index), view) << index.value_or(-99);
}

TEST(LocalAudioPageRules, TheProgressLineNamesTheStepAtItsExactValue) {
    LocalizationScope l10n{QStringList{u"en"_s}};
    const auto& en = AppLocalizations::of();
    // Only the exact quarters name a step: 0.333 still shows its 33% but gets the general loading
    // text.
    const std::vector<std::pair<std::optional<double>, QString>> cases{
        {std::nullopt, u"0% ... Loading, please wait ..."_s},
        {0.25, u"25% ... Parsing local audio files metadata, please wait ..."_s},
        {0.5, u"50% ... Persisting local audio files metadata, please wait ..."_s},
        {0.75, u"75% ... Building local audio library, please wait ..."_s},
        {1.0, u"100% ... Loading, please wait ..."_s},
        {0.333, u"33% ... Loading, please wait ..."_s},
    };
    for (const auto& [progress, text] : cases)
        EXPECT_EQ(localAudioProgressText(progress, en), text);
}

TEST(LocalAudioPageRules, PinnedAlbumsComeFirstEachPartInTheGivenOrder) {
    // The order comes from the first list, not from the pins: {9, 5} still gives 5 before 9. A
    // pinned id without an album, such as 7, adds nothing.
    EXPECT_EQ(pinnedAlbumsFirst({5, 3, 9}, {9, 5}), (QList<qint64>{5, 9, 3}));
    EXPECT_EQ(pinnedAlbumsFirst({5, 3, 9}, {}), (QList<qint64>{5, 3, 9}));
    EXPECT_EQ(pinnedAlbumsFirst({5, 3}, {7}), (QList<qint64>{5, 3}));
}

TEST(LocalAudioPageRules, CoversAreDecodedAtTheDrawnSize) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Size times ratio gives 76; 600 × 2 = 1200 is capped at 1024, 0.1 is raised to 1, and a size
    // that is not finite falls back to 300.
    EXPECT_EQ(coverDecodeSize(38, 2.0), 76);
    EXPECT_EQ(coverDecodeSize(inf, 2.0), 300);
    EXPECT_EQ(coverDecodeSize(nan, std::nullopt), 300);
    EXPECT_EQ(coverDecodeSize(600, 2.0), 1024);
    EXPECT_EQ(coverDecodeSize(150, 1.0), 150);
    EXPECT_EQ(coverDecodeSize(0.1, 1.0), 1);
}
