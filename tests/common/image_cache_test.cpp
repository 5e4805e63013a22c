/*
 * Checks how images are shrunk for decoding, kept in memory and kept on disk. The size calculation
 * is tested alone, then the memory cache is filled past its limits, and the combined cache is
 * built with and without a host plugin that names its folder. The disk tests share a temporary
 * folder and pass the time in as plain seconds, so ageing needs no waiting. They compare the
 * entries counted with the files present, since the two must agree.
 */
#include "common/service/image_cache.h"
#include "common/service/image_disk_cache.h"
#include "common/service/image_load_exception.h"
#include "common/service/image_memory_cache.h"
#include "common/service/image_pixel_size.h"
#include "platform/plugins/image_cache_db_plugin.h"
#include "platform/plugins/platform_plugins.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <vector>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(ImagePixelSizeTest, DecodedPixelsCoverTheBoxButNeverGrow) {
    struct Case {
        int sw, sh;
        ImagePixelSize target;
        ImagePixelSize expected;
    };
    // For 400x200 into 100x100 the factors are 0.25 and 0.5; covering takes the larger, giving
    // 200x100. An empty side makes no demand. In the last case growth is forbidden, so the 1024
    // cap on the longer side decides: 1000 * 1024 / 4000 = 256.
    const std::vector<Case> cases = {
        {400, 200, {100, 100}, {200, 100}},  // covers the box
        {400, 200, {100, {}}, {100, 50}},    // one side: aspect ratio kept
        {400, 200, {{}, 50}, {100, 50}},
        {50, 50, {100, 100}, {50, 50}},           // never larger than the source
        {4000, 1000, {1024, 1024}, {1024, 256}},  // never beyond 1024
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ImagePixelSize::scaledTo(c.sw, c.sh, c.target), c.expected)
            << c.sw << "x" << c.sh;
    }
}

TEST(ImageMemoryCacheTest, KeepsWithinCountAndBytesDroppingTheLeastRecentlyUsed) {
    // An RGB32 pixel takes 4 bytes, so a tile is 40,000 bytes and the limit of 120,000 holds
    // exactly three.
    ImageMemoryCache cache(3 * 100 * 100 * 4, 100);
    QImage tile(100, 100, QImage::Format_RGB32);
    cache.put(u"a"_s, tile);
    cache.put(u"b"_s, tile);
    cache.put(u"c"_s, tile);
    ASSERT_TRUE(cache.get(u"a"_s));  // a is now the most recent
    // The order of use is now b, c, a, so the fourth tile pushes out b although a was put first.
    cache.put(u"d"_s, tile);
    EXPECT_EQ(cache.count(), 3);
    EXPECT_FALSE(cache.get(u"b"_s));
    EXPECT_TRUE(cache.get(u"a"_s));
    EXPECT_LE(cache.bytes(), cache.maxBytes());
    // Larger than the whole limit: not kept, nothing else lost.
    cache.put(u"huge"_s, QImage(1000, 1000, QImage::Format_RGB32));
    EXPECT_FALSE(cache.get(u"huge"_s));
    EXPECT_EQ(cache.count(), 3);

    // 2^40 bytes is out of reach for 1x1 images, so the count decides: 150 puts leave 50 to 149.
    ImageMemoryCache counted(1LL << 40, 100);
    for (int i = 0; i < 150; ++i)
        counted.put(QString::number(i), QImage(1, 1, QImage::Format_RGB32));
    EXPECT_EQ(counted.count(), 100);
    EXPECT_TRUE(counted.get(u"149"_s));
    EXPECT_FALSE(counted.get(u"49"_s));
}

class FixedImageFolder : public ImageCacheDbPlugin {
public:
    QString cacheFolder() const override { return u"/tmp/host-images"_s; }
};

TEST(ImageCacheTest, TheDefaultCacheHasTheStartUpLimitsAndTheHostsFolder) {
    ImageCache cache(ImageCache::Options{});
    EXPECT_EQ(cache.memory().maxBytes(), 40LL * 1024 * 1024);
    EXPECT_EQ(cache.memory().maxCount(), 100);
    EXPECT_TRUE(cache.diskFolder().endsWith(u"/images"_s));
    PlatformPlugins::instance().registerPlugin<ImageCacheDbPlugin>(
        u"image-cache"_s, std::make_shared<FixedImageFolder>());
    ImageCache hosted(ImageCache::Options{});
    EXPECT_EQ(hosted.diskFolder(), u"/tmp/host-images"_s);
    // The registry outlives this test, so the plugin must go before another test builds a cache
    // with the default folder.
    PlatformPlugins::instance().reset();
}

class ImageDiskCacheTest : public ::testing::Test {
protected:
    static constexpr qint64 day = 24 * 3600;
    QTemporaryDir dir;
    // Must stay below dir, which its initializer uses. This composes the path without creating the
    // folder.
    QString folder = dir.filePath(u"images"_s);

    QString fileOf(const QString& url) const {
        return QDir(folder).filePath(ImageDiskCache::fileNameFor(url));
    }
};

TEST_F(ImageDiskCacheTest, KeepsOneHashNamedFilePerAddressAcrossReopening) {
    const QString url = u"https://example.org/a.png?size=big"_s;
    {
        // The block destroys this cache before the folder is reopened, so the later read has to
        // come from disk.
        ImageDiskCache cache(folder);
        cache.write(url, "first", 1000);
        cache.write(url, "second", 1001);  // replaces, one entry
        EXPECT_EQ(cache.entryCount(), 1);
        EXPECT_EQ(cache.totalBytes(), 6);
    }
    // The name is the hex SHA-1 of the address: nothing of the address reaches the path.
    EXPECT_EQ(ImageDiskCache::fileNameFor(url), u"8bb566bf8f19caf3b7c2e9e0268ceb96b63e2f8c"_s);
    EXPECT_TRUE(QFile::exists(fileOf(url)));
    EXPECT_TRUE(QFile::exists(QDir(folder).filePath(u"index.sqlite"_s)));

    ImageDiskCache reopened(folder);
    EXPECT_EQ(reopened.read(url, 1002), QByteArray("second"));
    EXPECT_FALSE(reopened.read(u"https://example.org/other.png"_s, 1002));
}

TEST_F(ImageDiskCacheTest, StaleOrMissingCopiesAreDroppedOnLookup) {
    ImageDiskCache cache(folder, {.maxBytes = 1000, .stalePeriodSeconds = 30 * day});
    cache.write(u"https://a/old"_s, "old", 0);
    cache.write(u"https://a/gone"_s, "gone", 0);
    cache.write(u"https://a/fresh"_s, "fresh", 0);

    // Exactly the stale period is still fresh; one second more is not.
    EXPECT_EQ(cache.read(u"https://a/fresh"_s, 30 * day), QByteArray("fresh"));
    EXPECT_FALSE(cache.read(u"https://a/old"_s, 30 * day + 1));
    EXPECT_FALSE(QFile::exists(fileOf(u"https://a/old"_s)));

    // Deleted behind the cache's back. Reading at second 1 rules out age as the cause, and the
    // failed lookup must also drop the entry, leaving fresh alone.
    QFile::remove(fileOf(u"https://a/gone"_s));
    EXPECT_FALSE(cache.read(u"https://a/gone"_s, 1));
    EXPECT_EQ(cache.entryCount(), 1);
}

TEST_F(ImageDiskCacheTest, OverTheByteLimitTheLeastRecentlyUsedGoFirst) {
    ImageDiskCache cache(folder, {.maxBytes = 10, .stalePeriodSeconds = 30 * day});
    cache.write(u"https://a/1"_s, "aaaa", 100);
    cache.write(u"https://a/2"_s, "bbbb", 101);
    ASSERT_TRUE(cache.read(u"https://a/1"_s, 102));  // 1 is now more recent than 2
    cache.write(u"https://a/3"_s, "cccc", 103);      // 12 bytes: one must go

    // Dropping one 4-byte entry is enough: 12 bytes become 8.
    EXPECT_EQ(cache.entryCount(), 2);
    EXPECT_LE(cache.totalBytes(), 10);
    EXPECT_FALSE(cache.read(u"https://a/2"_s, 104));
    EXPECT_FALSE(QFile::exists(fileOf(u"https://a/2"_s)));
    EXPECT_TRUE(cache.read(u"https://a/1"_s, 104));
    EXPECT_TRUE(cache.read(u"https://a/3"_s, 104));

    cache.clear();
    EXPECT_EQ(cache.entryCount(), 0);
    // Matching by prefix also admits side files SQLite may keep, such as index.sqlite-wal.
    for (const QString& name : QDir(folder).entryList(QDir::Files)) {
        EXPECT_TRUE(name.startsWith(u"index.sqlite"_s)) << name.toStdString();  // only the index
    }
}

TEST_F(ImageDiskCacheTest, ABrokenIndexIsStartedAnewAndAnUnusableFolderIsRefused) {
    QDir().mkpath(folder);
    QFile index(QDir(folder).filePath(u"index.sqlite"_s));
    ASSERT_TRUE(index.open(QIODevice::WriteOnly));
    index.write("this is not a database, just some bytes that fill a header............");
    index.close();
    ImageDiskCache cache(folder);
    EXPECT_EQ(cache.entryCount(), 0);
    cache.write(u"https://a/1"_s, "x", 1);
    EXPECT_EQ(cache.read(u"https://a/1"_s, 2), QByteArray("x"));

    // A plain file stands where a parent folder is needed, so the images folder cannot be created
    // below it.
    QFile blocker(dir.filePath(u"file"_s));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_THROW(ImageDiskCache(dir.filePath(u"file/images"_s)), ImageLoadException);
}

}  // namespace
