// The video through real libmpv: frames of a generated 25 fps clip, the one wake lock, and the
// order in which the render context and the player go.
#include "platform/async.h"
#include "platform/plugins/wake_lock_plugin.h"
#include "platform/service_registry.h"
#include "platform/state/state_scope.h"
#include "player/engine/mpv_library.h"
#include "player/engine/mpv_player_engine.h"
#include "player/engine/video_controller.h"
#include "player/manager/video_wake_lock.h"
#include "player/player_fakes.h"
#include "player/player_parts.h"
#include "player/service/player_service.h"
#include "player/view/video_surface.h"
#include "support/audio_fixtures.h"
#include "support/wait.h"

#include <QGuiApplication>
#include <QOpenGLContext>
#include <QTemporaryDir>
#include <QTest>
#include <QtOpenGLWidgets/QOpenGLWidget>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// Counts what the holder asks of the screen's wake lock.
class RecordingWakeLock : public WakeLockPlugin {
public:
    QCoro::Task<void> enable() override {
        calls << u"enable"_s;
        if (enabled_) ++doubleTakes;
        enabled_ = true;
        co_return;
    }
    QCoro::Task<void> disable() override {
        calls << u"disable"_s;
        enabled_ = false;
        co_return;
    }
    bool enabled() const override { return enabled_; }

    QStringList calls;
    int doubleTakes = 0;

private:
    bool enabled_ = false;
};

// The share of pixels that are clearly not black.
double videoLitShare(const QImage& image) {
    if (image.isNull()) return 0;
    qint64 lit = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qRed(p) + qGreen(p) + qBlue(p) > 90) ++lit;
        }
    }
    return double(lit) / (qint64(image.width()) * image.height());
}

// How far apart two pictures are: the mean difference of their colour channels (0 to 255),
// both reduced to a coarse grid so that scaling and filtering count for little.
double videoPictureDistance(const QImage& a, const QImage& b) {
    const QSize grid(16, 12);
    const QImage x = a.scaled(grid, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage y = b.scaled(grid, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    double sum = 0;
    for (int r = 0; r < grid.height(); ++r) {
        for (int c = 0; c < grid.width(); ++c) {
            const QRgb p = x.pixel(c, r), q = y.pixel(c, r);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                   std::abs(qBlue(p) - qBlue(q));
        }
    }
    return sum / (3.0 * grid.width() * grid.height());
}

class VideoControllerMpvTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        clipDir = new QTemporaryDir;
        clip = AudioFixtures::writeVideo(clipDir->path(), u"clip"_s, 25, 3000, QSize(320, 240));
        banded =
            AudioFixtures::writeBandedVideo(clipDir->path(), u"banded"_s, 3000, QSize(320, 240));
        song = AudioFixtures::write(clipDir->path(), u"song"_s, FixtureFormat::mp3, {}, 3000);
    }
    static void TearDownTestSuite() {
        delete clipDir;
        clipDir = nullptr;
    }

    void start(
        std::optional<VideoController::RenderApi> api = VideoController::RenderApi::software) {
        MpvEngineOptions options;
        options.audioOutput = u"null"_s;
        options.videoOutput = u"libmpv"_s;
        engine = std::make_shared<MpvPlayerEngine>(options);
        VideoController::Options videoOptions;
        videoOptions.api = api;
        controller = std::make_shared<VideoController>(engine, videoOptions);
    }

    void startPlayer() {
        start();
        parts = PlayerParts::make(engine, std::make_shared<FakePlayerDao>(), nullptr);
        parts.service->setVideoController(controller);
        awaitSync(parts.service->init());
        parts.registerAll(services);
        scope = std::make_unique<StateScope>(services, std::vector<StateObserver*>{});
        holder = std::make_unique<VideoWakeLock>(*scope, lock);
    }

    void TearDown() override {
        holder.reset();
        scope.reset();
        if (parts.service) awaitSync(parts.service->shutdown());
        parts = {};
        services.reset();
        controller.reset();
        engine.reset();
    }

    // What the surface shows: its OpenGL view's picture where the display has one.
    static QImage shown(VideoSurface& surface) {
        return surface.glView() ? surface.glView()->grabFramebuffer() : surface.grab().toImage();
    }

    // Plays `file` into a surface of 320 by 240 on the given path and returns the picture it
    // shows, saved as tavelune-video-<name>.png in the temporary folder too.
    QImage playShown(VideoController::RenderApi api, const QString& file, const QString& name) {
        start(api);
        EXPECT_EQ(controller->renderApi(), api);
        VideoSurface surface(controller.get());
        surface.resize(320, 240);
        surface.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&surface));
        awaitSync(engine->open(file));
        EXPECT_TRUE(waitUntil([&] { return controller->framesDrawn() >= 5; }));
        const int drawn = controller->framesDrawn();
        EXPECT_TRUE(waitUntil([&] { return controller->framesDrawn() > drawn; }));
        const QImage picture = shown(surface);
        picture.save(QDir::temp().filePath(u"tavelune-video-%1.png"_s.arg(name)));
        return picture;
    }

    // The banded clip on the given path, checked against the frame ffmpeg decodes: the band
    // stays at the top.
    void expectShownTheRightWayUp(VideoController::RenderApi api, const QString& name) {
        const QImage picture = playShown(api, banded, name);
        const QImage reference = AudioFixtures::decodeFirstFrame(banded);
        const double upright = videoPictureDistance(picture, reference);
        const double flipped = videoPictureDistance(picture, reference.mirrored(false, true));
        EXPECT_LT(upright, 20) << "the picture differs from the decoded frame";
        EXPECT_GT(flipped, 3 * upright + 20) << "the picture is upside down";
    }

    static QTemporaryDir* clipDir;
    static QString clip, song, banded;
    std::shared_ptr<MpvPlayerEngine> engine;
    std::shared_ptr<VideoController> controller;
    PlayerParts parts;
    ServiceRegistry services;
    std::unique_ptr<StateScope> scope;
    std::shared_ptr<RecordingWakeLock> lock = std::make_shared<RecordingWakeLock>();
    std::unique_ptr<VideoWakeLock> holder;
};

QTemporaryDir* VideoControllerMpvTest::clipDir = nullptr;
QString VideoControllerMpvTest::clip;
QString VideoControllerMpvTest::song;
QString VideoControllerMpvTest::banded;

TEST_F(VideoControllerMpvTest, TheSoftwarePathDrawsFramesAtTheShownSizeCapped) {
    start();
    ASSERT_EQ(controller->renderApi(), VideoController::RenderApi::software);
    QObject small, large;
    controller->setViewSize(&small, QSize(100, 100));
    // The largest view counts, scaled down within the cap.
    controller->setViewSize(&large, QSize(3840, 2000));
    EXPECT_EQ(controller->renderSize(), QSize(1280, 666));
    controller->removeView(&large);
    EXPECT_EQ(controller->renderSize(), QSize(100, 100));
    controller->removeView(&small);

    // The view shown offscreen paints what the controller drew at its size.
    VideoSurface surface(controller.get());
    surface.resize(320, 180);
    surface.show();
    EXPECT_EQ(controller->renderSize(), QSize(320, 180));
    awaitSync(engine->open(clip));
    ASSERT_TRUE(waitUntil([&] { return controller->framesDrawn() >= 5; }));
    const QImage frame = controller->frame();
    EXPECT_EQ(frame.size(), QSize(320, 180));
    // The test pattern, fitted into the frame (black bars beside it): most of it is coloured.
    EXPECT_GT(videoLitShare(frame), 0.3);
    EXPECT_GT(videoLitShare(surface.grab().toImage()), 0.3);
}

TEST_F(VideoControllerMpvTest, OneWakeLockIsHeldExactlyWhileAVideoPlays) {
    startPlayer();
    const Audio video(AudioData{.path = clip, .title = u"Clip"_s});
    const Audio audio(AudioData{.path = song, .title = u"Song"_s});
    auto held = [&](bool on) {
        return waitUntil([&] { return lock->enabled() == on && holder->held() == on; });
    };

    awaitSync(parts.service->play({video}, u"q"_s));
    ASSERT_TRUE(held(true));
    awaitSync(parts.service->pause());
    ASSERT_TRUE(held(false));
    awaitSync(parts.service->playOrPause());
    ASSERT_TRUE(held(true));
    // An audio without video lets go; a video again takes it.
    awaitSync(parts.service->play({audio}, u"a"_s));
    ASSERT_TRUE(held(false));
    awaitSync(parts.service->play({video}, u"v"_s));
    ASSERT_TRUE(held(true));
    awaitSync(parts.service->stop());
    ASSERT_TRUE(held(false));
    // Played again right after the stop, the video is known to play again.
    awaitSync(parts.service->play({video}, u"v2"_s));
    ASSERT_TRUE(held(true));
    EXPECT_TRUE(parts.service->isPlaying());
    awaitSync(parts.service->shutdown());
    ASSERT_TRUE(held(false));
    parts.service.reset();

    EXPECT_EQ(lock->doubleTakes, 0);
    EXPECT_EQ(lock->calls.count(u"enable"_s), lock->calls.count(u"disable"_s));
    EXPECT_GE(lock->calls.count(u"enable"_s), 4);
}

TEST_F(VideoControllerMpvTest, TheRenderContextGoesFirstWhileThePlayerStillExists) {
    start();
    QObject view;
    controller->setViewSize(&view, QSize(160, 120));
    awaitSync(engine->open(clip));
    ASSERT_TRUE(waitUntil([&] { return controller->framesDrawn() >= 2; }));

    mpv_handle* handle = engine->handle();
    int releases = 0;
    bool playerAliveAtRelease = false;
    QObject::connect(controller.get(), &VideoController::released, [&] {
        ++releases;
        // The engine has not let go of its handle yet: libmpv still answers.
        int idle = 0;
        playerAliveAtRelease =
            engine->handle() == handle &&
            MpvLibrary::get().getProperty(handle, "idle-active", MPV_FORMAT_FLAG, &idle) >= 0;
    });
    engine->dispose();
    EXPECT_EQ(releases, 1);
    EXPECT_TRUE(playerAliveAtRelease);
    EXPECT_FALSE(controller->renderApi());
    EXPECT_EQ(engine->handle(), nullptr);

    // Nothing is drawn afterwards, and the controller going later releases nothing twice.
    const int drawn = controller->framesDrawn();
    // Not a wait for the code: frames would be asked for from libmpv's thread, so showing
    // that none is drawn takes time.
    QTest::qWait(200);
    EXPECT_EQ(controller->framesDrawn(), drawn);
    controller.reset();
    EXPECT_EQ(releases, 1);
}

// The program's engine loads libmpv after the first page: its controller makes the render
// context when the player is created, before the first title is opened on it.
TEST_F(VideoControllerMpvTest, AnEngineThatLoadsLaterGetsItsRenderContextBeforeItsFirstOpen) {
    MpvEngineOptions options;
    options.audioOutput = u"null"_s;
    options.videoOutput = u"libmpv"_s;
    engine = MpvPlayerEngine::loadingLater(options);
    VideoController::Options videoOptions;
    videoOptions.api = VideoController::RenderApi::software;
    controller = std::make_shared<VideoController>(engine, videoOptions);
    EXPECT_FALSE(engine->handle());
    EXPECT_FALSE(controller->renderApi());
    awaitSync(engine->open(clip));  // loads first
    ASSERT_TRUE(engine->handle());
    EXPECT_EQ(controller->renderApi(), VideoController::RenderApi::software);
    EXPECT_TRUE(waitUntil([&] { return controller->framesDrawn() >= 3; }));
    // The render context still goes before the player.
    bool releasedWithPlayer = false;
    QObject::connect(controller.get(), &VideoController::released,
                     [&] { releasedWithPlayer = engine->handle() != nullptr; });
    engine->dispose();
    EXPECT_TRUE(releasedWithPlayer);
    EXPECT_FALSE(controller->renderApi());
}

TEST_F(VideoControllerMpvTest, WithoutTheLibmpvOutputThereIsNoRenderContext) {
    MpvEngineOptions options;
    options.audioOutput = u"null"_s;
    options.videoOutput = u"null"_s;
    engine = std::make_shared<MpvPlayerEngine>(options);
    controller = std::make_shared<VideoController>(engine);
    EXPECT_FALSE(controller->renderApi());
}

TEST_F(VideoControllerMpvTest, TheSoftwarePathShowsTheVideoTheRightWayUp) {
    expectShownTheRightWayUp(VideoController::RenderApi::software, u"software"_s);
}

// Needs a display with OpenGL: run by scripts/video-opengl-check under a virtual display.
TEST_F(VideoControllerMpvTest, TheOpenGlPathShowsTheVideoTheRightWayUp) {
    if (QGuiApplication::platformName() != u"xcb"_s) GTEST_SKIP() << "needs a display with OpenGL";
    expectShownTheRightWayUp(VideoController::RenderApi::openGL, u"opengl-upright"_s);
}

// Needs a real display: scripts/video-opengl-check runs it under a virtual display with OpenGL
// (Mesa) and without (QT_XCB_GL_INTEGRATION=none, as on a remote display or a broken driver).
// The path is chosen when the player exists, by whether an OpenGL context can be made; a
// display without OpenGL gets no OpenGL view, which its window could not draw.
TEST_F(VideoControllerMpvTest, ThePathFollowsWhatTheDisplayCanDraw) {
    if (QGuiApplication::platformName() != u"xcb"_s) GTEST_SKIP() << "needs a real display";
    const bool openGl = QOpenGLContext().create();
    MpvEngineOptions options;
    options.audioOutput = u"null"_s;
    options.videoOutput = u"libmpv"_s;
    engine = MpvPlayerEngine::loadingLater(options);
    controller = std::make_shared<VideoController>(engine);
    VideoSurface surface(controller.get());
    surface.resize(320, 240);
    surface.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&surface));
    EXPECT_FALSE(surface.glView()) << "an OpenGL view before the player exists";

    engine->load();
    ASSERT_TRUE(waitUntil([&] { return controller->renderApi().has_value(); }));
    EXPECT_EQ(controller->renderApi(),
              openGl ? VideoController::RenderApi::openGL : VideoController::RenderApi::software);
    EXPECT_EQ(surface.glView() != nullptr, openGl);
    awaitSync(engine->open(clip));
    ASSERT_TRUE(waitUntil([&] { return controller->framesDrawn() >= 5; }));
    const int drawn = controller->framesDrawn();
    EXPECT_TRUE(waitUntil([&] { return controller->framesDrawn() > drawn; }));
    QTest::qWait(50);
    const QImage picture = shown(surface);
    picture.save(QDir::temp().filePath(openGl ? u"tavelune-video-auto-opengl.png"_s
                                              : u"tavelune-video-auto-software.png"_s));
    EXPECT_GT(videoLitShare(picture), 0.5);
}

// Needs a display with OpenGL: run by scripts/video-opengl-check under a virtual display.
TEST_F(VideoControllerMpvTest, TheOpenGlPathDrawsIntoTheVideoView) {
    if (QGuiApplication::platformName() != u"xcb"_s) GTEST_SKIP() << "needs a display with OpenGL";
    const QImage shown = playShown(VideoController::RenderApi::openGL, clip, u"opengl"_s);
    EXPECT_GT(videoLitShare(shown), 0.5);
}

}  // namespace
