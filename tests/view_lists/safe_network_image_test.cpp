/*
 * Checks how network pictures are sized, fetched, cached and replaced by a fall-back icon when
 * they cannot be shown. The fixture joins a loopback server, a temporary disk folder and an image
 * cache registered as a service; views reach the cache through that registry, and the server's
 * request count tells whether a picture came from the network or from a stored copy. Tests of
 * time-outs and of the retry pause register a manual clock before creating a view, so limits are
 * reached by advancing it. Failed addresses are kept in static state, which is cleared around each
 * fixture test.
 */
#include "image_fixtures.h"

#include "common/service/image_cache.h"
#include "common/util/failed_image_urls.h"
#include "common/view/images/image_size_rules.h"
#include "common/view/images/missing_image_icon.h"
#include "common/view/images/safe_network_image.h"
#include "extensions/object_x.h"
#include "l10n/app_localizations.h"
#include "platform/async.h"
#include "platform/clock.h"
#include "platform/service_registry.h"
#include "support/loopback_http_server.h"
#include "support/peak_memory.h"
#include "support/registered.h"
#include "support/wait.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

using Size = ImagePixelSize;

TEST(ImageSizeRulesTest, DecodeAndMemoryCacheSizes) {
    // An empty optional means the side, fit, ratio or memory size was not given; in the expected
    // sizes it means that side is left open.
    struct Case {
        std::optional<double> width, height;
        std::optional<BoxFit> fit;
        std::optional<double> ratio;
        std::optional<int> memW, memH;
        Size decode, memory;
    };
    // A given side is multiplied by the pixel ratio and rounded: 10.25 * 2 = 20.5 becomes 21 and
    // 10.75 * 2 = 21.5 becomes 22. Without explicit memory sizes the memory size follows the
    // decode size, but only the memory size is capped, so 600 * 2 = 1200 is decoded at 1200 and
    // kept at 1024.
    const std::vector<Case> cases = {
        // Neither side, scale-down: 1024 by 1024 at most.
        {{}, {}, BoxFit::scaleDown, 2.0, {}, {}, {{}, {}}, {1024, 1024}},
        // Height 50, cover, ratio 2: 100 by 100.
        {{}, 50.0, BoxFit::cover, 2.0, {}, {}, {100, 100}, {100, 100}},
        // Height only with fit-height: the width follows the height; fit-width does not.
        {{}, 50.0, BoxFit::fitHeight, 2.0, {}, {}, {100, 100}, {100, 100}},
        {{}, 50.0, BoxFit::fitWidth, 2.0, {}, {}, {{}, 100}, {{}, 100}},
        {40.0, {}, BoxFit::fitWidth, 1.0, {}, {}, {40, 40}, {40, 40}},
        {40.0, {}, BoxFit::contain, 1.0, {}, {}, {40, {}}, {40, {}}},
        // Unknown ratio counts as 2; rounding to the nearest pixel.
        {38.0, 38.0, BoxFit::cover, {}, {}, {}, {76, 76}, {76, 76}},
        {10.25, 10.75, BoxFit::fill, 2.0, {}, {}, {21, 22}, {21, 22}},
        // Explicit memory sizes win and are clamped to 1..1024.
        {38.0, 38.0, BoxFit::cover, 2.0, 76, 76, {76, 76}, {76, 76}},
        {600.0, 600.0, BoxFit::cover, 2.0, {}, {}, {1200, 1200}, {1024, 1024}},
        {10.0, 10.0, BoxFit::cover, 1.0, 0, 5000, {10, 10}, {1, 1024}},
    };
    for (const Case& c : cases) {
        const Size decode = ImageSizeRules::decodeSize(c.width, c.height, c.fit, c.ratio);
        EXPECT_EQ(decode, c.decode) << c.width.value_or(-1) << " " << c.height.value_or(-1);
        // Takes the decode size just computed, not the expected one, so a wrong decode size can
        // make this check fail as well.
        EXPECT_EQ(ImageSizeRules::memCacheSize(c.memW, c.memH, decode), c.memory)
            << c.width.value_or(-1) << " " << c.height.value_or(-1);
    }
}

class SafeNetworkImageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The list is static and outlives a test, so failures counted by an earlier test in the
        // same process could otherwise block an address here.
        FailedImageUrls::clear();
        ASSERT_TRUE(dir.isValid());
        makeCache({});
    }
    void TearDown() override { FailedImageUrls::clear(); }

    // An empty function leaves the default options. The tweak runs after the folder is set and may
    // change that too. Tests with their own download cap call this a second time, before creating
    // a view, and rely on the later cache being the one the registry returns.
    void makeCache(std::function<void(ImageCache::Options&)> tweak) {
        ImageCache::Options options;
        options.diskFolder = dir.filePath(u"images"_s);
        if (tweak) tweak(options);
        services.registerInstance(std::make_shared<ImageCache>(options));
    }

    ImageCache& cache() { return *services.get<ImageCache>(); }

    // Width and height are equal and the pixel ratio is 1, so a side of 40 asks for 40 by 40
    // pixels whatever screen the test runs on.
    std::unique_ptr<SafeNetworkImage> image(const QString& url, double side = 40,
                                            std::function<void(const QImage&)> onLoaded = {}) {
        SafeNetworkImage::Params p;
        p.url = url;
        p.width = side;
        p.height = side;
        p.fit = BoxFit::cover;
        p.pixelRatio = 1;
        p.onImageLoaded = std::move(onLoaded);
        return std::make_unique<SafeNetworkImage>(services, std::move(p));
    }

    // Every phase other than loading counts as done, the fall-back included, so callers still have
    // to check which one was reached. False means the limit ran out.
    static bool doneLoading(SafeNetworkImage& w, std::chrono::milliseconds limit = 5s) {
        return waitUntil([&] { return w.phase() != SafeNetworkImage::Phase::loading; }, limit);
    }

    QTemporaryDir dir;
    LoopbackHttpServer server;
    // Declared last and so destroyed first: the registry lets go of its cache before the server
    // stops and the temporary folder is removed.
    ServiceRegistry services;
};

TEST_F(SafeNetworkImageTest, ManyViewsOfFewAddressesCostOneRequestEach) {
    for (int i = 0; i < 10; ++i) {
        // The 50 ms delay keeps the requests open while the views are being created, so views of
        // the same address have to share a running request and cannot just find a finished
        // picture.
        server.on("GET", u"/img/%1.png"_s.arg(i),
                  LoopbackResponse::bytes(pngBytes(64, 64), "image/png").after(50ms));
    }
    std::vector<std::unique_ptr<SafeNetworkImage>> views;
    // The remainder spreads 50 views over 10 addresses, five views each.
    for (int i = 0; i < 50; ++i)
        views.push_back(image(server.url(u"/img/%1.png"_s.arg(i % 10)).toString()));
    for (auto& v : views) {
        ASSERT_TRUE(doneLoading(*v));
        EXPECT_EQ(v->phase(), SafeNetworkImage::Phase::loaded);
        EXPECT_EQ(v->image().size(), QSize(40, 40));
    }
    EXPECT_EQ(server.requestCount(), 10);

    // From memory now, and from the disk copy once memory is emptied: no more requests.
    auto again = image(server.url(u"/img/3.png"_s).toString());
    // Checked without waiting: a picture held in memory is there as soon as the view is
    // constructed. The disk copy below has to be waited for.
    EXPECT_EQ(again->phase(), SafeNetworkImage::Phase::loaded);
    cache().clearMemory();
    auto fromDisk = image(server.url(u"/img/4.png"_s).toString());
    ASSERT_TRUE(doneLoading(*fromDisk));
    EXPECT_EQ(fromDisk->phase(), SafeNetworkImage::Phase::loaded);
    EXPECT_EQ(server.requestCount(), 10);
    EXPECT_EQ(awaitSync(cache().diskEntryCount()), 10);
}

TEST_F(SafeNetworkImageTest, OnImageLoadedFiresOncePerLoadNotPerPaint) {
    server.on("GET", u"/a.png"_s, LoopbackResponse::bytes(pngBytes(10, 10), "image/png"));
    int calls = 0;
    auto view = image(server.url(u"/a.png"_s).toString(), 40, [&](const QImage&) { ++calls; });
    ASSERT_TRUE(doneLoading(*view));
    view->show();
    // repaint() paints immediately, while update() could merge the five into one paint and prove
    // little.
    for (int i = 0; i < 5; ++i) view->repaint();
    EXPECT_TRUE(settleAnimations(*view));  // the fade-in repaints too
    EXPECT_EQ(calls, 1);
}

TEST_F(SafeNetworkImageTest, AddressesThatAreNotHttpShowTheFallBackWithoutARequest) {
    const QString port = QString::number(server.port());
    const QStringList urls = {
        u""_s,
        u"covers/a.png"_s,
        u"/tmp/cover.png"_s,
        u"file:///etc/hostname"_s,
        u"file://localhost/etc/hostname"_s,
        u"file://127.0.0.1:%1/a.png"_s.arg(port),
        u"ftp://127.0.0.1:%1/a.png"_s.arg(port),
        u"data:image/png;base64,AAAA"_s,
        u"qrc:/icons/a.png"_s,
    };
    // Answers any path with a valid picture, so a request that did slip out would be counted and
    // could show as loaded.
    server.setFallback([](const LoopbackRequest&) {
        return LoopbackResponse::bytes(pngBytes(4, 4), "image/png");
    });
    for (const QString& url : urls) {
        auto view = image(url);
        // No waiting here: the address is refused while the view is being constructed.
        EXPECT_EQ(view->phase(), SafeNetworkImage::Phase::fallBack) << url.toStdString();
        EXPECT_TRUE(qobject_cast<MissingImageIcon*>(view->fallBackView())) << url.toStdString();
        EXPECT_EQ(qobject_cast<MissingImageIcon*>(view->fallBackView())->iconSize(), 28);
    }
    // The service refuses them too, whoever asks.
    EXPECT_THROW(awaitSync([](ImageCache& images) -> QCoro::Task<QImage> {
                     co_return co_await images.load(u"file:///etc/hostname"_s, {10, 10});
                 }(cache())),
                 std::exception);
    // Gives a stray request time to reach the server before the count is read.
    settle();
    EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(SafeNetworkImageTest, AFailingAddressIsRefusedAfterThreeFailuresAndRetriedAfter300Seconds) {
    ManualClock clock;
    // Has to come before the first view, so that failures are timed by this clock.
    Registered<Clock> clockRegistration(clock);
    server.on("GET", u"/missing.png"_s, LoopbackResponse::withStatus(404));
    const QString url = server.url(u"/missing.png"_s).toString();

    // The failures happen at 0, 100 and 200 s, and the loop leaves the clock at 300 s. The next
    // view is still refused, although 300 s have passed since the first failure, so the pause
    // counts from the last one.
    for (int attempt = 1; attempt <= 3; ++attempt) {
        auto view = image(url);
        ASSERT_TRUE(doneLoading(*view));
        EXPECT_EQ(view->phase(), SafeNetworkImage::Phase::fallBack);
        EXPECT_EQ(server.requestCount(), attempt);
        clock.advance(100s);
    }
    auto blocked = image(url);
    EXPECT_EQ(blocked->phase(), SafeNetworkImage::Phase::fallBack);
    settle();
    EXPECT_EQ(server.requestCount(), 3);

    clock.advance(201s);  // 301 s after the last failure
    // Takes the place of the 404 answer for this path, so the retry can succeed.
    server.on("GET", u"/missing.png"_s, LoopbackResponse::bytes(pngBytes(8, 8), "image/png"));
    auto retried = image(url);
    ASSERT_TRUE(doneLoading(*retried));
    EXPECT_EQ(retried->phase(), SafeNetworkImage::Phase::loaded);
    EXPECT_EQ(server.requestCount(), 4);
}

TEST_F(SafeNetworkImageTest, ManyViewsOfAFailingAddressShareOneRequestAndOneFailure) {
    // The delay holds the one request open until all twenty views are waiting on it. If each view
    // counted its own failure, the limit of three would be passed at once.
    server.on("GET", u"/gone.png"_s, LoopbackResponse::withStatus(404).after(50ms));
    const QString url = server.url(u"/gone.png"_s).toString();
    std::vector<std::unique_ptr<SafeNetworkImage>> views;
    for (int i = 0; i < 20; ++i) views.push_back(image(url));
    for (auto& v : views) {
        ASSERT_TRUE(doneLoading(*v));
        EXPECT_EQ(v->phase(), SafeNetworkImage::Phase::fallBack);
    }
    EXPECT_EQ(server.requestCount(), 1);
    EXPECT_FALSE(FailedImageUrls::contains(url));  // one failure so far, not three
}

TEST_F(SafeNetworkImageTest, AnErrorStatusIsWhatTheUserIsToldWithoutTheAddressQuery) {
    server.on("GET", u"/gone.png"_s, LoopbackResponse::withStatus(404));
    const QString url = server.url(u"/gone.png"_s).toString() + u"?token=secret"_s;
    const Size size{40, 40};
    // Kept as an exception pointer because both message helpers below take one. It stays null if
    // the load succeeds, which the assertion after the try block catches.
    std::exception_ptr failure;
    try {
        awaitSync([](ImageCache& images, QString url, Size size) -> QCoro::Task<QImage> {
            auto loading = images.load(url, size);
            co_return co_await loading;
        }(cache(), url, size));
    } catch (...) {
        failure = std::current_exception();
    }
    ASSERT_TRUE(failure);
    // The user's message is built from the status code alone, so neither the address nor its query
    // can appear in it.
    EXPECT_EQ(ObjectX::localizedErrorMessage(failure),
              AppLocalizations::of().errorDetails(u"404"_s));
    // The technical text is checked separately, since it is produced by another function than the
    // user's message.
    EXPECT_FALSE(ObjectX::textForm(failure).contains(u"secret"_s));
}

TEST_F(SafeNetworkImageTest, AServerThatNeverAnswersEndsInTheFallBackAfterTheConnectionTimeOut) {
    ManualClock clock;
    Registered<Clock> clockRegistration(clock);
    server.on("GET", u"/stall.png"_s, LoopbackResponse::stallForever());
    auto view = image(server.url(u"/stall.png"_s).toString());
    // The clock may only move once the request is under way; advanced earlier, it would not count
    // towards this request's time-out.
    ASSERT_TRUE(server.waitForRequests(1));
    // 9 s must still be loading and 9 + 1 = 10 s must have failed, which pins the limit between
    // the two.
    clock.advance(9s);
    settle();
    EXPECT_EQ(view->phase(), SafeNetworkImage::Phase::loading);
    clock.advance(1s);
    ASSERT_TRUE(doneLoading(*view));
    EXPECT_EQ(view->phase(), SafeNetworkImage::Phase::fallBack);
}

TEST_F(SafeNetworkImageTest, ABodyThatNeverEndsEndsInTheFallBackAfterTheRequestTimeOut) {
    ManualClock clock;
    Registered<Clock> clockRegistration(clock);
    // Sends one byte every 20 ms and never ends, so data keeps arriving and only a limit on the
    // whole request can stop it.
    server.on("GET", u"/slow.png"_s,
              LoopbackResponse::streamed([](qint64) { return std::optional<QByteArray>("x"); },
                                         20ms, "image/png"));
    // Counted before the request: its headers may already be in by the time the server has
    // seen it.
    const int timers = clock.pendingTimers();
    auto view = image(server.url(u"/slow.png"_s).toString());
    ASSERT_TRUE(server.waitForRequests(1));
    // The headers arrive: the connection time-out's timer goes, the request time-out's stays.
    ASSERT_TRUE(waitUntil([&] { return clock.pendingTimers() == timers + 1; }));
    // 20 s is well past the 10 s allowed for connecting, so still loading here shows that this
    // limit ended with the headers. The further 10 s reach the 30 s limit of the whole request.
    clock.advance(20s);
    settle();
    EXPECT_EQ(view->phase(), SafeNetworkImage::Phase::loading);
    clock.advance(10s);
    ASSERT_TRUE(doneLoading(*view));
    EXPECT_EQ(view->phase(), SafeNetworkImage::Phase::fallBack);
}

TEST_F(SafeNetworkImageTest, BadPicturesEndInTheFallBackAfterOneRequest) {
    server.on("GET", u"/text.png"_s, LoopbackResponse::text("this is not a picture"));
    // 100 megapixels, small on the wire: refused from its header, never decoded.
    server.on(
        "GET", u"/huge.png"_s,
        LoopbackResponse::bytes(pngBytes(10000, 10000, {}, QImage::Format_Mono), "image/png"));
    server.on("GET", u"/a b.png"_s, LoopbackResponse::withStatus(404));
    // The third address has a raw space in its path. It still has to reach the server, as the
    // three expected requests include it.
    const QStringList urls = {server.url(u"/text.png"_s).toString(),
                              server.url(u"/huge.png"_s).toString(),
                              u"http://127.0.0.1:%1/a b.png"_s.arg(server.port())};
    for (const QString& url : urls) {
        auto view = image(url);
        ASSERT_TRUE(doneLoading(*view)) << url.toStdString();
        EXPECT_EQ(view->phase(), SafeNetworkImage::Phase::fallBack) << url.toStdString();
    }
    // One request per address: neither a failed decode nor an error status leads to another try.
    EXPECT_EQ(server.requestCount(), 3);
}

TEST_F(SafeNetworkImageTest, PicturesAreDecodedAtTheShownSizeAndKeptOnDiskAtMost1024) {
    server.on("GET", u"/wide.jpg"_s, LoopbackResponse::bytes(jpegBytes(3000, 1500), "image/jpeg"));
    SafeNetworkImage::Params p;
    p.url = server.url(u"/wide.jpg"_s).toString();
    p.height = 50;
    p.fit = BoxFit::cover;
    p.pixelRatio = 2;
    SafeNetworkImage view(services, std::move(p));
    // Only the height is given: 50 * 2 = 100, and with cover the width is requested as 100 too.
    EXPECT_EQ(view.requestSize(), (Size{100, 100}));
    ASSERT_TRUE(doneLoading(view));
    ASSERT_EQ(view.phase(), SafeNetworkImage::Phase::loaded);
    // The picture is twice as wide as high. Covering 100 by 100 without distortion scales 1500
    // down to 100 and 3000 down to 200, so the width exceeds the requested size.
    EXPECT_EQ(view.image().size(), QSize(200, 100));

    // The disk copy is scaled down to 1024 by 512.
    cache().clearMemory();
    // Asks for more than the source has, so the result shows the limit of the stored copy: 3000
    // becomes 1024 and 1500 becomes 512. With memory emptied and the request count still 1, it can
    // only come from disk.
    const QImage big = awaitSync([&]() -> QCoro::Task<QImage> {
        co_return co_await cache().load(server.url(u"/wide.jpg"_s).toString(), {4000, 4000});
    }());
    EXPECT_EQ(big.size(), QSize(1024, 512));
    EXPECT_EQ(server.requestCount(), 1);
}

TEST_F(SafeNetworkImageTest, ABrokenDiskIndexIsStartedAnew) {
    // The folder may not exist yet, and opening the file for writing would not create it.
    QDir().mkpath(dir.filePath(u"images"_s));
    QFile index(dir.filePath(u"images/index.sqlite"_s));
    ASSERT_TRUE(index.open(QIODevice::WriteOnly));
    // Written before the first load, and not a valid SQLite header, so the cache cannot use this
    // file as its index.
    index.write("this is not a database, just some bytes that fill a header............");
    index.close();
    server.on("GET", u"/a.png"_s, LoopbackResponse::bytes(pngBytes(10, 10), "image/png"));
    auto view = image(server.url(u"/a.png"_s).toString());
    ASSERT_TRUE(doneLoading(*view));
    EXPECT_EQ(view->phase(), SafeNetworkImage::Phase::loaded);
    // An entry in the index shows that it works again, not merely that the picture was shown
    // without it.
    EXPECT_EQ(awaitSync(cache().diskEntryCount()), 1);
}

}  // namespace

// A picture address that sends an endless body as fast as it is read: cut at the download cap,
// shown as the fall-back, and never much more memory than the cap.
TEST_F(SafeNetworkImageTest, AnEndlessPictureIsCutAtTheDownloadCap) {
    constexpr qint64 cap = 2 * 1024 * 1024;
    // The lambda needs no capture for cap, because a constexpr local can be read as a constant.
    makeCache([](ImageCache::Options& o) { o.maxDownloadBytes = cap; });
    // Eight pieces of 256 KiB make exactly the 2 MiB cap, so the ninth goes past it. Returning the
    // piece shares its buffer, so the stream itself adds little to the memory measured.
    const QByteArray piece(256 * 1024, '\x5a');
    server.on("GET", u"/endless.png"_s,
              LoopbackResponse::streamed([piece](qint64) { return piece; }, 0ms, "image/png"));
    // Reset before the starting value is read, so that peaks of earlier tests do not count as
    // growth.
    ASSERT_TRUE(PeakMemory::resetPeak());
    const qint64 before = PeakMemory::residentBytes();
    auto view = image(server.url(u"/endless.png"_s).toString());
    ASSERT_TRUE(doneLoading(*view, 20s));
    const qint64 grown = PeakMemory::peakBytes() - before;
    EXPECT_EQ(view->phase(), SafeNetworkImage::Phase::fallBack);
    // The slack allows for memory used beside the body. A download buffered without a limit would
    // soon exceed cap and slack together.
    EXPECT_LT(grown, cap + PeakMemory::slackBytes) << "grew by " << grown / 1024 << " KiB";
}

// A picture that inflates far beyond the download cap fails as too large the moment it
// passes it, as an oversized plain picture does, not at the time-out.
TEST_F(SafeNetworkImageTest, ACompressedPictureBombIsTooLarge) {
    constexpr qint64 cap = 2 * 1024 * 1024;
    makeCache([](ImageCache::Options& o) { o.maxDownloadBytes = cap; });
    // A zlib stream of 64 MiB, as "deflate" sends it.
    LoopbackResponse bomb = LoopbackResponse::bytes(
        qCompress(QByteArray(64 * 1024 * 1024, '\0'), 9).mid(4), "image/png");
    // Without this header the client would take the compressed bytes for the picture itself and
    // nothing would be inflated.
    bomb.headers.append({QByteArray("Content-Encoding"), QByteArray("deflate")});
    server.on("GET", u"/bomb.png"_s, bomb);
    const QString url = server.url(u"/bomb.png"_s).toString();
    try {
        awaitSync([&]() -> QCoro::Task<QImage> {
            co_return co_await cache().load(url, {40, 40});
        }());
        ADD_FAILURE() << "loaded";
    } catch (const std::exception& e) {
        // The exact text matters: a time-out or a failed decode would also throw, but with another
        // message.
        EXPECT_STREQ(e.what(), "picture too large to download");
    }
}
