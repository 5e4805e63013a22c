/*
 * Checks the pictures shown for audio and what replaces them when there is no cover: fall-back
 * colours, sizes, the round container, the disc background and the tile image. Most widgets are
 * painted off screen with render() and judged by single pixels, with Swatch children giving each
 * picture a known colour. The tile test runs a real ImageCache over FakeCovers, so its pictures
 * arrive asynchronously and it has to wait before it looks.
 */
#include "image_fixtures.h"

#include "common/data/audio.h"
#include "common/service/cover_source.h"
#include "common/service/image_cache.h"
#include "common/view/icons/iconz.h"
#include "common/view/images/audio_fall_back_icon.h"
#include "common/view/images/audio_tile_image.h"
#include "common/view/images/cover_background.h"
#include "common/view/images/four_images_grid.h"
#include "common/view/images/round_image_container.h"
#include "common/view/images/side_bar_fall_back_image.h"
#include "common/view/theme/color_x.h"
#include "common/view/theme/theme_controller.h"
#include "platform/service_registry.h"
#include "support/wait.h"

#include <QPainter>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

Audio titled(std::optional<QString> title, std::optional<QString> album = {}) {
    AudioData d;
    d.title = title;
    d.album = album;
    return Audio(d);
}

// A plain colour square standing in for a picture.
class Swatch : public QWidget {
public:
    explicit Swatch(QColor c) : colour(c) {}
    QColor colour;

protected:
    // Fills the whole widget, so a sampled pixel tells which picture lies there, whatever size the
    // container gave it.
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), colour); }
};

QImage render(QWidget& w) {
    w.resize(w.size());
    QImage image(w.size(), QImage::Format_ARGB32_Premultiplied);
    // Starts from full transparency, so a pixel that nothing paints keeps alpha 0. The checks for
    // the hole, the padding and the rounded corner rely on this.
    image.fill(Qt::transparent);
    w.render(&image);
    return image;
}

// The first character decides: abba gives the colour of A, while 1999 starts with a digit and
// gives the primary colour. An explicit colour wins over the title.
TEST(FallBackTest, TheFallBackColourComesFromTheTitleElseTheAlbumElsePrimary) {
    const ThemeData& theme = ThemeController::current();
    EXPECT_EQ(AudioFallBackIcon::baseColor(titled(u"1999"_s), {}, theme),
              theme.colorScheme.primary);
    EXPECT_EQ(AudioFallBackIcon::baseColor(titled(u"abba"_s), {}, theme), getAlphabetColor(u"A"_s));
    EXPECT_EQ(AudioFallBackIcon::baseColor(titled({}, u"Zed"_s), {}, theme),
              getAlphabetColor(u"Z"_s));
    EXPECT_EQ(AudioFallBackIcon::baseColor(titled({}), {}, theme), theme.colorScheme.primary);
    EXPECT_EQ(AudioFallBackIcon::baseColor(titled(u"abba"_s), QColor(Qt::green), theme),
              QColor(Qt::green));
}

TEST(FallBackTest, SideBarFallBackIs38SquareByDefault) {
    SideBarFallBackImage image(Iconz::playlist());
    EXPECT_EQ(image.size(), QSize(38, 38));
    SideBarFallBackImage sized(Iconz::playlist(), {}, 50.0, 20.0);
    EXPECT_EQ(sized.size(), QSize(50, 20));
}

TEST(FallBackTest, RoundContainerShowsOneTwoOrFourPictures) {
    {
        // Three pictures are cut down to two. The points sampled below lie on either side of the
        // diagonal and about 36 pixels from the centre (50, 50), so they also fall inside a circle
        // of radius 50.
        RoundImageContainer three(
            {new Swatch(Qt::red), new Swatch(Qt::blue), new Swatch(Qt::green)}, u"x"_s, {}, 100.0);
        ASSERT_EQ(three.shownImages().size(), 2);
        const QImage img = render(three);
        // The second picture covers the bottom-left half only.
        EXPECT_EQ(img.pixelColor(30, 80).rgb(), QColor(Qt::blue).rgb());
        EXPECT_EQ(img.pixelColor(80, 30).rgb(), QColor(Qt::red).rgb());
    }
    {
        QList<QWidget*> five;
        for (auto c : {Qt::red, Qt::blue, Qt::green, Qt::yellow, Qt::black}) five << new Swatch(c);
        // Watches the surplus picture: the container takes over the widgets it is given, and one
        // that it does not show must be deleted rather than leaked.
        QPointer<QWidget> fifth = five[4];
        RoundImageContainer grid(five, u"x"_s, {}, 100.0);
        EXPECT_EQ(grid.shownImages().size(), 4);
        EXPECT_TRUE(fifth.isNull());
        ASSERT_TRUE(grid.findChild<FourImagesGrid*>());
        const QImage img = render(grid);
        // The four points sit on either side of the centre at 50, one in each quarter, and show
        // that the pictures fill the grid row by row.
        EXPECT_EQ(img.pixelColor(30, 30).rgb(), QColor(Qt::red).rgb());
        EXPECT_EQ(img.pixelColor(72, 30).rgb(), QColor(Qt::blue).rgb());
        EXPECT_EQ(img.pixelColor(30, 72).rgb(), QColor(Qt::green).rgb());
        EXPECT_EQ(img.pixelColor(72, 72).rgb(), QColor(Qt::yellow).rgb());
    }
    {
        // Without pictures the base colour comes from the text. Here it starts with a digit, which
        // leads to the scaled black instead of a letter's colour.
        RoundImageContainer none({}, u"1abc"_s, {}, 100.0);
        EXPECT_TRUE(none.shownImages().isEmpty());
        EXPECT_EQ(none.baseColor(), ColorX::scale(QColor(Qt::black), 0, -0.2));
    }
}

TEST(FallBackTest, CoverBackgroundLeavesTheCentreHoleEmpty) {
    // A size of 116 puts the centre at 58. The point (2, 2) is about 79 pixels from it, outside
    // any circle that fits the square, while 58 + 45 is still within the radius.
    CoverBackground disc(116);
    const QImage img = render(disc);
    EXPECT_EQ(img.pixelColor(58, 58).alpha(), 0);                             // hole
    EXPECT_EQ(img.pixelColor(2, 2).alpha(), 0);                               // padding
    EXPECT_EQ(img.pixelColor(58 + 12, 58).rgb(), QColor(0xFFE0E0E0u).rgb());  // inner label
    EXPECT_GT(img.pixelColor(58 + 45, 58).alpha(), 0);                        // the disc
}

// Has a cover for album 1 alone. It counts each request, including those without a result, so a
// test can tell a lookup that found nothing from one that never ran.
class FakeCovers : public CoverSource {
public:
    QCoro::Task<std::optional<QByteArray>> getCover(qint64 albumId) override {
        ++calls;
        if (albumId == 1) co_return pngBytes(300, 300, Qt::magenta);
        co_return std::nullopt;
    }
    QCoro::Task<std::optional<QUrl>> createMediaControlsArtUri(Audio) override {
        co_return std::nullopt;
    }
    int calls = 0;
};

TEST(FallBackTest, TileImageShowsTheAlbumCoverOfALibraryTitleElseTheFallBack) {
    // Declared first and so destroyed last, after the cache that stores its files in this folder.
    QTemporaryDir dir;
    ImageCache::Options options;
    options.diskFolder = dir.filePath(u"images"_s);
    // The test keeps its own share of the source next to the cache's, to read the call count
    // later.
    auto covers = std::make_shared<FakeCovers>();
    ServiceRegistry services;
    services.registerInstance(std::make_shared<ImageCache>(options, covers));

    auto local = [](qint64 albumId) {
        AudioData d;
        d.path = u"/music/a%1.mp3"_s.arg(albumId);
        d.albumDbId = albumId;
        d.title = u"Song"_s;
        return Audio(d);
    };
    AudioTileImage withCover(services, local(1), 38);
    ASSERT_TRUE(waitUntil([&] { return withCover.showsPicture(); }, std::chrono::seconds(3)));
    const QImage img = render(withCover);
    EXPECT_EQ(img.pixelColor(19, 19).rgb(), QColor(Qt::magenta).rgb());
    EXPECT_EQ(img.pixelColor(0, 0).alpha(), 0);  // rounded corner

    AudioTileImage noCover(services, local(2), 38);
    // Waits for the second lookup to be made, then settles so its answer can arrive. Checked any
    // earlier, the missing picture would prove nothing.
    ASSERT_TRUE(waitUntil([&] { return covers->calls == 2; }));
    settle();
    EXPECT_FALSE(noCover.showsPicture());
    AudioTileImage nothing(services, titled(u"x"_s), 38);
    EXPECT_FALSE(nothing.showsPicture());
    // The title without a path or album id must not have caused a lookup: one call each for albums
    // 1 and 2 is all.
    EXPECT_EQ(covers->calls, 2);
}

}  // namespace
