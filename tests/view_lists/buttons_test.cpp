/*
 * Checks the like, like-all and star buttons and the animated glyphs they show. A click goes from
 * the button to a fake, either the tile list environment or the starred stations source, which
 * records the call; the test then reads the button's state, tooltip and glyph. The icon set comes
 * from the global service registry, so each fixture test calls useSet before it builds a widget.
 */
#include "support/fake_tile_list_environment.h"

#include "common/view/buttons/animated_glyph.h"
#include "common/view/buttons/like_all_icon_button.h"
#include "common/view/buttons/like_icon_button.h"
#include "common/view/buttons/stared_station_icon_button.h"
#include "common/view/buttons/starred_stations_source.h"
#include "common/view/icons/iconz.h"
#include "platform/service_registry.h"
#include "platform/state/state_scope.h"
#include "support/wait.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The path doubles as the title, so one string is enough to tell two songs apart.
Audio song(const QString& path) {
    AudioData d;
    d.path = path;
    d.title = path;
    return Audio(d);
}

// The address is the same for each station, which leaves the uuid as the only thing that tells
// them apart.
Audio station(std::optional<QString> uuid) {
    AudioData d;
    d.audioType = AudioType::radio;
    d.uuid = uuid;
    d.url = u"http://radio.invalid/s"_s;
    return Audio(d);
}

class IconSetFixture : public ::testing::Test {
protected:
    void useSet(int index) {
        ServiceRegistry::instance().registerInstance(std::make_shared<Iconz::IndexSource>(
            [index]() -> std::optional<int> { return index; }));
    }
    // The source sits in the global registry, not in the fixture's own, so it would stay for later
    // tests if it were not removed.
    void TearDown() override { ServiceRegistry::instance().remove<Iconz::IndexSource>(); }
    // Declared before the scope that is built on it, so it is also destroyed after it.
    ServiceRegistry services;
    StateScope scope{services, {}};
    FakeTileListEnvironment env;
};

TEST(AnimatedGlyphTest, TimelineOfTheDrawing) {
    using K = AnimatedGlyph::Kind;
    EXPECT_DOUBLE_EQ(AnimatedGlyph::frameAt(K::heart, true, 0).outline, 0);
    // 150 of 300 ms is half the time, and easing in squares it: 0.5 * 0.5 = 0.25.
    EXPECT_DOUBLE_EQ(AnimatedGlyph::frameAt(K::heart, true, 150).outline, 0.25);  // ease-in
    EXPECT_DOUBLE_EQ(AnimatedGlyph::frameAt(K::heart, true, 300).outline, 1);
    const double mid = AnimatedGlyph::frameAt(K::heart, true, 350).scale;
    EXPECT_LT(mid, 1.0);
    EXPECT_GT(mid, 0.8);
    // The glyph shrinks after the outline is drawn, is smallest at 400 ms and is back to full size
    // at 500. The heart goes down to 0.8, the star to 0.75.
    EXPECT_NEAR(AnimatedGlyph::frameAt(K::heart, true, 400).scale, 0.8, 1e-9);
    EXPECT_NEAR(AnimatedGlyph::frameAt(K::star, false, 400).scale, 0.75, 1e-9);
    EXPECT_DOUBLE_EQ(AnimatedGlyph::frameAt(K::star, false, 500).scale, 1);
    EXPECT_DOUBLE_EQ(AnimatedGlyph::frameAt(K::heart, true, 400).fill, 0.5);
    // When the glyph is being emptied the fill stays at 0 throughout, where filling has it at one
    // half by now.
    EXPECT_DOUBLE_EQ(AnimatedGlyph::frameAt(K::heart, false, 400).fill, 0);
    EXPECT_DOUBLE_EQ(AnimatedGlyph::frameAt(K::heart, true, 500).fill, 1);
}

TEST_F(IconSetFixture, OnlyTheDesktopSetAnimatesAndNeverOnFirstDisplay) {
    useSet(0);
    AnimatedHeart heart(true);
    EXPECT_FALSE(heart.isAnimating());
    // Only a change after construction starts the drawing; being built as filled did not.
    heart.setFilled(false);
    EXPECT_TRUE(heart.isAnimating());
    EXPECT_TRUE(waitUntil([&] { return !heart.isAnimating(); }, std::chrono::seconds(2)));

    for (int set : {1, 2}) {
        useSet(set);
        AnimatedStar star(false);
        star.setFilled(true);
        // The other sets skip the drawing but must still take the new state at once.
        EXPECT_FALSE(star.isAnimating()) << set;
        EXPECT_TRUE(star.filled());
    }
}

TEST_F(IconSetFixture, LikeButtonLikesUnlikesAndToastsOnlyOnLike) {
    useSet(1);
    LikeIconButton button(scope, song(u"/a.mp3"_s), std::nullopt, &env);
    EXPECT_FALSE(button.isLiked());
    EXPECT_EQ(button.toolTip(), u"Add to favorites"_s);
    button.click();
    EXPECT_TRUE(button.isLiked());
    EXPECT_TRUE(button.heart()->filled());
    EXPECT_EQ(button.toolTip(), u"Remove from favorites"_s);
    button.click();
    // The number is how many audios were passed. The toast follows the like, and nothing follows
    // the unlike.
    EXPECT_EQ(env.calls, (QStringList{u"like:1"_s, u"toast"_s, u"unlike:1"_s}));

    LikeIconButton none(scope, std::nullopt, std::nullopt, &env);
    EXPECT_FALSE(none.isEnabled());
}

TEST_F(IconSetFixture, LikeAllOfAnEmptyListIsNeverFilledAndAddsNothing) {
    useSet(1);
    LikeAllIconButton empty(scope, {}, &env);
    // A plain all-of test is true for no items, so the empty list needs its own answer.
    EXPECT_FALSE(empty.allLiked());
    EXPECT_FALSE(empty.heart()->filled());
    empty.click();
    EXPECT_TRUE(env.liked.isEmpty());

    LikeAllIconButton two(scope, {song(u"/a"_s), song(u"/b"_s), Audio()}, &env);
    two.click();
    EXPECT_TRUE(two.allLiked());
    EXPECT_TRUE(two.heart()->filled());
    two.click();
    EXPECT_FALSE(two.allLiked());
    // The leading like:0 comes from the empty button, whose click still reaches the environment.
    // The audio without a path is passed on too, which makes three.
    EXPECT_EQ(env.calls, (QStringList{u"like:0"_s, u"like:3"_s, u"unlike:3"_s}));
}

class FakeStars : public StarredStationsSource {
public:
    QSet<QString> uuids;
    QList<std::optional<Audio>> toggled;
    QSet<QString> starredUuids() const override { return uuids; }
    void toggleStarredStation(std::optional<Audio> s) override {
        toggled << s;
        if (s && s->uuid()) {
            // remove() returns false when the uuid was not there, so this one line toggles it.
            if (!uuids.remove(*s->uuid())) uuids.insert(*s->uuid());
        }
        // Emitted even when the station had no uuid and the set stayed as it was.
        Q_EMIT changed();
    }
};

TEST_F(IconSetFixture, StarButtonNeedsAStationWithUuid) {
    useSet(1);
    auto stars = std::make_shared<FakeStars>();
    StaredStationIconButton noUuid(scope, station(std::nullopt), std::nullopt, stars);
    EXPECT_FALSE(noUuid.isEnabled());
    StaredStationIconButton none(scope, std::nullopt, std::nullopt, stars);
    EXPECT_FALSE(none.isEnabled());

    StaredStationIconButton button(scope, station(u"s1"_s), std::nullopt, stars);
    EXPECT_TRUE(button.isEnabled());
    EXPECT_EQ(button.toolTip(), u"Add to collection"_s);
    button.click();
    // The fake changes its set and emits changed() during the click, so the new state can be read
    // straight away.
    EXPECT_TRUE(button.isStarred());
    EXPECT_TRUE(button.star()->filled());
    EXPECT_EQ(button.toolTip(), u"Remove from collection"_s);
    EXPECT_EQ(stars->toggled.size(), 1);
}

}  // namespace
