/*
 * Drives the listener with a fake window and a preferences store in a temporary folder: a test
 * sets the fake's size or flags, sends the matching event by hand, then reads the stored keys or
 * the fake's list of calls. Storing runs as asynchronous work, so the tests wait or pump the event
 * loop before they read. A manual clock and a shutdown callback with switches for failing and
 * hanging let the close path run without real delays. Tests that need a clean window replace
 * window_ before makeListener, which binds the listener to the current one.
 */
#include "app/window_size_to_settings_listener.h"
#include "app/video_full_screen_window.h"
#include "platform/async.h"
#include "platform/clock.h"
#include "platform/logger.h"
#include "platform/state/state_scope.h"
#include "player/manager/video_full_screen_manager.h"
#include "settings/service/preferences_store.h"
#include "startup_fakes.h"
#include "support/log_capture.h"
#include "support/wait.h"

#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class WindowSizeListenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        window_ = std::make_shared<FakeWindowManager>();
    }

    std::shared_ptr<PreferencesStore> loadPrefs() {
        return awaitSync(PreferencesStore::load(dir_.filePath(u"preferences.json"_s)));
    }
    void seed(const QVariantMap& values) {
        auto prefs = loadPrefs();
        for (auto it = values.begin(); it != values.end(); ++it)
            awaitSync(prefs->set(it.key(), it.value()));
    }
    // The fake gets a plain pointer while the caller gets ownership, so no window event may be
    // sent after the returned listener is gone. init() is left to the test, since closing is also
    // tested without it.
    std::unique_ptr<WindowSizeToSettingsListener> makeListener(
        std::shared_ptr<PreferencesStore> prefs) {
        auto listener = std::make_unique<WindowSizeToSettingsListener>(
            window_, std::move(prefs),
            [this]() -> QCoro::Task<void> {
                // Counted before the failure or the hang, so a shutdown that never ends still
                // shows up in the count.
                ++shutdowns_;
                // The co_await below makes this lambda a coroutine, so the exception goes to
                // whoever awaits the task.
                if (shutdownFails_) throw std::runtime_error("engine broke");
                // One hour on the manual clock: it passes only when a test advances that clock.
                if (shutdownHangs_) co_await clock_.sleep(Millis(3'600'000));
            },
            clock_);
        window_->addListener(listener.get());
        return listener;
    }
    // Counts over the whole test, as the log capture belongs to the fixture; reports with another
    // tag or type are left out.
    int errorsTagged() const {
        int n = 0;
        for (const auto& r : *logs_.records)
            if (r.type == ReportType::error && r.tag == u"WindowSizeToSettingsListener"_s) ++n;
        return n;
    }

    QTemporaryDir dir_;
    ManualClock clock_;
    std::shared_ptr<FakeWindowManager> window_;
    LogCapture logs_;
    int shutdowns_ = 0;
    bool shutdownFails_ = false;
    bool shutdownHangs_ = false;
};

TEST_F(WindowSizeListenerTest, FirstStartStoresTheFlagAndOpensAtTheDefaultSize) {
    auto prefs = loadPrefs();
    auto listener = makeListener(prefs);
    awaitSync(listener->init());
    EXPECT_TRUE(window_->preventClose_);
    EXPECT_EQ(prefs->get(u"saveWindowSize"_s), QVariant(true));
    EXPECT_TRUE(window_->calls.contains(u"setSize 950x820"_s));
}

TEST_F(WindowSizeListenerTest, RestoresFullScreenBeforeMaximisedBeforeTheStoredSize) {
    struct Case {
        QVariantMap stored;
        QString expected;
    };
    // The first two rows store a weaker key beside the stronger one: both flags together must give
    // full screen, and the maximized flag with a width of 1200 must give maximize.
    const QList<Case> cases{
        {{{u"windowFullscreen"_s, true}, {u"windowMaximized"_s, true}}, u"fullScreen 1"_s},
        {{{u"windowMaximized"_s, true}, {u"windowWidth"_s, qint64(1200)}}, u"maximize"_s},
        {{{u"windowWidth"_s, qint64(1200)}, {u"windowHeight"_s, qint64(900)}},
         u"setSize 1200x900"_s},
        // Not numbers: the defaults.
        {{{u"windowWidth"_s, u"wide"_s}}, u"setSize 950x820"_s},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        auto prefs = awaitSync(PreferencesStore::load(dir.filePath(u"p.json"_s)));
        for (auto it = c.stored.begin(); it != c.stored.end(); ++it)
            awaitSync(prefs->set(it.key(), it.value()));
        // A new fake per row, so that a call recorded for an earlier row cannot satisfy the check
        // below.
        window_ = std::make_shared<FakeWindowManager>();
        auto listener = makeListener(prefs);
        awaitSync(listener->init());
        EXPECT_TRUE(window_->calls.contains(c.expected))
            << c.expected.toStdString() << " in " << window_->calls.join(u", "_s).toStdString();
    }
}

TEST_F(WindowSizeListenerTest, ResizeStoresTheSizeAndFlagsAreStoredWhateverSaveWindowSizeSays) {
    auto prefs = loadPrefs();
    auto listener = makeListener(prefs);
    awaitSync(listener->init());
    window_->size_ = QSize(1000, 760);
    window_->sendResized();
    // The write finishes some time after the event, so poll for the key, for at most five seconds.
    ASSERT_TRUE(
        waitUntil([&] { return prefs->contains(u"windowWidth"_s); }, std::chrono::seconds(5)));
    EXPECT_EQ(prefs->get(u"windowWidth"_s), QVariant(qint64(1000)));
    EXPECT_EQ(prefs->get(u"windowHeight"_s), QVariant(qint64(760)));

    // With the setting off, the width must stay at 1000 although the window is now 640 wide, while
    // both flags are still written.
    awaitSync(prefs->set(u"saveWindowSize"_s, false));
    window_->size_ = QSize(640, 710);
    window_->sendResized();
    window_->sendMaximize();
    window_->sendEnterFullScreen();
    QCoreApplication::processEvents();
    EXPECT_EQ(prefs->get(u"windowWidth"_s), QVariant(qint64(1000)));
    EXPECT_EQ(prefs->get(u"windowMaximized"_s), QVariant(true));
    EXPECT_EQ(prefs->get(u"windowFullscreen"_s), QVariant(true));
}

TEST_F(WindowSizeListenerTest, CloseHidesStoresShutsDownOnceAndDestroys) {
    auto prefs = loadPrefs();
    auto listener = makeListener(prefs);
    awaitSync(listener->init());
    window_->size_ = QSize(1111, 777);
    window_->sendClose();
    window_->sendClose();  // during shutdown: nothing
    awaitSync(listener->closed());
    EXPECT_EQ(shutdowns_, 1);
    EXPECT_EQ(window_->destroyed, 1);
    const QStringList& calls = window_->calls;
    EXPECT_LT(calls.indexOf(u"hide"_s), calls.indexOf(u"destroy"_s));
    EXPECT_EQ(prefs->get(u"windowWidth"_s), QVariant(qint64(1111)));
    EXPECT_EQ(prefs->get(u"windowHeight"_s), QVariant(qint64(777)));
    // Resizes after the close store nothing.
    window_->size_ = QSize(600, 700);
    window_->sendResized();
    QCoreApplication::processEvents();
    EXPECT_EQ(prefs->get(u"windowWidth"_s), QVariant(qint64(1111)));
}

TEST_F(WindowSizeListenerTest, CloseStoresNoSizeWhenMaximisedOrEmpty) {
    for (const bool maximised : {true, false}) {
        QTemporaryDir dir;
        auto prefs = awaitSync(PreferencesStore::load(dir.filePath(u"p.json"_s)));
        window_ = std::make_shared<FakeWindowManager>();
        auto listener = makeListener(prefs);
        awaitSync(listener->init());
        // Clears the key first, so that finding it at the end could only mean that the close wrote
        // it.
        awaitSync(prefs->remove(u"windowWidth"_s));
        // Two ways to the same result: the stored flag marks the window as maximised, while a
        // width of 0 makes the size 0x700, which QSize counts as empty.
        if (maximised)
            awaitSync(prefs->set(u"windowMaximized"_s, true));
        else
            window_->size_ = QSize(0, 700);
        window_->sendClose();
        awaitSync(listener->closed());
        EXPECT_FALSE(prefs->contains(u"windowWidth"_s)) << maximised;
        EXPECT_EQ(window_->destroyed, 1);
    }
}

TEST_F(WindowSizeListenerTest, AFailingOrStuckShutdownStillDestroysTheWindow) {
    auto prefs = loadPrefs();
    {
        // Both the hide and the shutdown fail here; neither may keep closed() from finishing.
        shutdownFails_ = true;
        window_->failHide = true;
        auto listener = makeListener(prefs);
        window_->sendClose();
        awaitSync(listener->closed());
        EXPECT_EQ(window_->destroyed, 1);
        EXPECT_EQ(errorsTagged(), 2);  // the hide and the shutdown
    }
    {
        shutdownFails_ = false;
        shutdownHangs_ = true;
        // The fresh fake starts its destroyed count again, while shutdowns_ goes on from the first
        // block, so the wait below looks for 2.
        window_ = std::make_shared<FakeWindowManager>();
        auto listener = makeListener(prefs);
        window_->sendClose();
        // The size is stored first; then the shutdown starts and hangs.
        ASSERT_TRUE(waitUntil([&] { return shutdowns_ == 2; }, std::chrono::seconds(5)));
        QCoreApplication::processEvents();
        EXPECT_EQ(window_->destroyed, 0);
        // Reaching the limit is what releases the close, and the log must then tell of a timeout.
        clock_.advance(WindowSizeToSettingsListener::shutdownLimit);
        awaitSync(listener->closed());
        EXPECT_EQ(window_->destroyed, 1);
        bool timedOut = false;
        for (const auto& r : *logs_.records) timedOut |= r.message.contains(u"timed out"_s);
        EXPECT_TRUE(timedOut);
    }
}

}  // namespace

namespace {

TEST_F(WindowSizeListenerTest, AFullScreenForTheVideoIsNotStoredAndEndsWithIt) {
    auto prefs = loadPrefs();
    auto listener = makeListener(prefs);
    awaitSync(listener->init());
    StateScope scope;
    VideoFullScreenWindow video(scope, window_);
    // Lets the listener tell the video's full screen from the window's own. The predicate refers
    // to the local video, so no event may reach the listener once that is gone.
    listener->setFullScreenNotOwn([&video] { return video.ownsFullScreen(); });
    auto& manager = scope.read(videoFullScreenManagerProvider);

    // Entered for the video: the window goes full screen, and nothing is stored.
    manager.setVideoFullScreen(true);
    EXPECT_TRUE(window_->isFullScreen());
    window_->sendEnterFullScreen();
    QCoreApplication::processEvents();
    // A missing key is as good as a stored false here, hence the comparison with true.
    EXPECT_NE(prefs->get(u"windowFullscreen"_s), QVariant(true));
    // Left by the video (its view went): the window leaves it too.
    manager.setVideoFullScreen(false);
    EXPECT_FALSE(window_->isFullScreen());

    // The window leaving full screen by other means ends the video's.
    manager.setVideoFullScreen(true);
    window_->setFullScreen(false);
    window_->sendLeaveFullScreen();
    EXPECT_FALSE(manager.state());

    // A window in full screen of its own stays so after the video's.
    window_->setFullScreen(true);
    // The video's state is false by now, so this full screen counts as the window's own and is
    // stored.
    window_->sendEnterFullScreen();
    QCoreApplication::processEvents();
    EXPECT_EQ(prefs->get(u"windowFullscreen"_s), QVariant(true));
    // The video starts while the window is already in full screen, so its end must not take the
    // window out.
    manager.setVideoFullScreen(true);
    manager.setVideoFullScreen(false);
    EXPECT_TRUE(window_->isFullScreen());
    EXPECT_EQ(prefs->get(u"windowFullscreen"_s), QVariant(true));
}

}  // namespace
