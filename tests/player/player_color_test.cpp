#include "player/service/player_color.h"
#include "platform/async.h"
#include "player/fake_player_engine.h"
#include "player/player_fakes.h"
#include "player/player_parts.h"
#include "player/player_test_audios.h"
#include "player/service/player_color_tracker.h"
#include "support/audio_fixtures.h"
#include "support/wait.h"

#include <QPainter>
#include <QTest>
#include <QThreadPool>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QImage twoColours(QColor big, QColor small) {
    QImage image(100, 100, QImage::Format_ARGB32);
    image.fill(big);
    QPainter painter(&image);
    painter.fillRect(0, 0, 100, 10, small);
    return image;
}

TEST(PlayerColorTest, TheDominantLivelyHueSeedsTheColour) {
    const auto population =
        PlayerColor::quantize(twoColours(QColor(20, 60, 200), QColor(220, 30, 30)));
    int total = 0;
    for (int count : population) total += count;
    EXPECT_EQ(total, 100 * 100);
    const QList<QRgb> seeds = PlayerColor::score(population);
    ASSERT_FALSE(seeds.isEmpty());
    EXPECT_GT(qBlue(seeds.first()), qRed(seeds.first()));  // blue covers 90 %

    // A grey picture has no lively colour: the fall-back seed.
    QImage grey(50, 50, QImage::Format_RGB32);
    grey.fill(QColor(128, 128, 128));
    EXPECT_EQ(PlayerColor::score(PlayerColor::quantize(grey)), QList<QRgb>{0xff4285f4});

    const auto color = PlayerColor::fromImage(twoColours(QColor(20, 60, 200), QColor(220, 30, 30)));
    ASSERT_TRUE(color.has_value());
    EXPECT_GT(color->blue(), color->red());
    EXPECT_FALSE(PlayerColor::fromImageData("not a picture").has_value());
    EXPECT_EQ(PlayerColor::fullySaturated(QColor(100, 110, 120)).toHsl().hslSaturation(), 255);
}

TEST(PlayerColorTest, TheCoverColourAppliesOnlyWhileItsAudioIsCurrent) {
    ManualClock clock;
    auto engine = std::make_shared<FakePlayerEngine>();
    auto covers = std::make_shared<FakeCoverSource>();
    covers->covers.insert(7, AudioFixtures::pngImage(64, 64, QColor(200, 40, 40)));
    const auto player =
        PlayerParts::make(engine, std::make_shared<FakePlayerDao>(), &clock, {.covers = covers});
    PlayerService& service = *player.service;
    const PlayerColorTracker& colors = *player.colors;
    awaitSync(service.init());

    const Audio withCover = localAudio(u"covered"_s, 7), plain = localAudio(u"plain"_s, 8);
    awaitSync(service.play({withCover, plain}, u"album"_s));
    ASSERT_TRUE(waitUntil([&] { return colors.color().has_value(); }, std::chrono::seconds(5)));
    EXPECT_GT(colors.color()->red(), colors.color()->blue());

    // A station clears it; a cover computed for an audio no longer current is dropped.
    awaitSync(service.play({stationAudio(u"s"_s)}, u"radio"_s));
    EXPECT_FALSE(colors.color().has_value());
    covers->gate.emplace();  // the first cover arrives only after the next title is current
    awaitSync(service.play({withCover, plain}, u"album"_s));
    awaitSync(service.playNext());
    covers->gate->complete();
    // The colour is computed on the global pool: once it is idle, the result has been handed back.
    settle();
    QThreadPool::globalInstance()->waitForDone();
    settle();
    EXPECT_FALSE(colors.color().has_value());
    EXPECT_EQ(covers->asked, (QList<qint64>{7, 7, 8}));
}

TEST(PlayerColorTest, ARemotePictureColoursOnlyWhileItsPictureIsCurrent) {
    PlayerColorTracker colors(nullptr);
    colors.setRemoteImageUrl(u"https://img.test/a.png"_s);
    awaitSync(colors.setRemoteColorFromImageProvider(twoColours(QColor(160, 60, 60), Qt::white)));
    ASSERT_TRUE(colors.color().has_value());
    EXPECT_EQ(colors.color()->toHsl().hslSaturation(), 255);
    EXPECT_GT(colors.color()->red(), colors.color()->blue());

    // The picture changes while the old one is still being read: its colour is dropped.
    auto reading =
        startFuture(colors.setRemoteColorFromImageProvider(twoColours(Qt::blue, Qt::white)));
    colors.setRemoteImageUrl(u"https://img.test/b.png"_s);
    awaitSync(toTask(reading));
    EXPECT_FALSE(colors.color().has_value());
}

}  // namespace
