/*
 * Starts the built program as a separate process and judges it from outside: by its preferences
 * file, its output, its exit code and its name on a bus. The fixture builds the environment in
 * start(), the tests poll started() until the preferences show that the window is up, and
 * closeAndExpectZero() then ends the process. Closing comes after that wait, so that the close
 * meets a window that is ready for it.
 */
#include "private_bus.h"
#include "support/wait.h"

#include <QDBusConnectionInterface>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The tavelune program in a home of its own, offscreen; closed with SIGTERM, which it turns
// into a close of its window.
class ExecutableTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(home_.isValid()); }

    // With the default arguments the program gets no bus address and no logging rules of the
    // test's own.
    void start(const QString& busAddress = {}, const QString& loggingRules = {}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        env.insert(u"HOME"_s, home_.path());
        env.insert(u"XDG_CONFIG_HOME"_s, home_.filePath(u"config"_s));
        env.insert(u"XDG_DATA_HOME"_s, home_.filePath(u"data"_s));
        env.insert(u"XDG_CACHE_HOME"_s, home_.filePath(u"cache"_s));
        // libdbus can fall back to a socket in the runtime folder when no address is set; a folder
        // of our own keeps the user's real bus out of reach.
        env.insert(u"XDG_RUNTIME_DIR"_s, home_.path());
        env.insert(u"TAVELUNE_TEST_RELEASE_API"_s, u"http://127.0.0.1:9"_s);
        // Removed first and set again below only when an address is given, so the address of the
        // bus the tests run under is not inherited.
        env.remove(u"DBUS_SESSION_BUS_ADDRESS"_s);
        // The program runs with the tests' sanitizer settings (leaks off, for the reason given
        // in tests/CMakeLists.txt); without them a leak found at exit would end it with 1.
        if (!env.contains(u"ASAN_OPTIONS"_s))
            env.insert(u"ASAN_OPTIONS"_s, u"halt_on_error=1:detect_leaks=0"_s);
        if (!busAddress.isEmpty()) env.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, busAddress);
        if (!loggingRules.isEmpty()) env.insert(u"QT_LOGGING_RULES"_s, loggingRules);
        process_.setProcessEnvironment(env);
        // Qt's log lines normally go to standard error; merged, they come out of the readAll()
        // calls below.
        process_.setProcessChannelMode(QProcess::MergedChannels);
        process_.start(QStringLiteral(TAVELUNE_EXECUTABLE), {});
        ASSERT_TRUE(process_.waitForStarted(10000));
    }
    QString prefsPath() const { return home_.filePath(u"config/tavelune/preferences.json"_s); }
    // A missing or half-written file gives an empty object, so polling during startup reads it as
    // "not yet" and goes on.
    QJsonObject prefs() const {
        QFile file(prefsPath());
        if (!file.open(QIODevice::ReadOnly)) return {};
        return QJsonDocument::fromJson(file.readAll()).object();
    }
    // The window listener has run its init: the window is shown and restored.
    bool started() const { return prefs().contains(u"saveWindowSize"_s); }
    void closeAndExpectZero() {
        process_.terminate();
        // The output in these messages is read only when a check fails. After a clean close it is
        // still buffered, and the logging test reads it then.
        ASSERT_TRUE(process_.waitForFinished(20000)) << process_.readAll().toStdString();
        // Checked apart from the code, because the exit code means nothing after a crash.
        EXPECT_EQ(process_.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process_.exitCode(), 0) << process_.readAll().toStdString();
    }

    QTemporaryDir home_;
    QProcess process_;
};

TEST_F(ExecutableTest, StartsWithoutASessionBusAndExitsCleanlyWhenClosed) {
    start();
    // The wait ends on an early exit too, so a program that dies at startup fails at once, with
    // its output, and not after 30 seconds.
    ASSERT_TRUE(waitUntil([&] { return started() || process_.state() == QProcess::NotRunning; },
                          std::chrono::seconds(30)));
    ASSERT_EQ(process_.state(), QProcess::Running) << process_.readAll().toStdString();
    closeAndExpectZero();
    // Read after the exit, when the program can no longer be writing the file.
    const QJsonObject stored = prefs();
    EXPECT_GE(stored.value(u"windowWidth"_s).toInt(), 500);
    EXPECT_GE(stored.value(u"windowHeight"_s).toInt(), 700);
    EXPECT_TRUE(QFile::exists(home_.filePath(u"data/tavelune/org.brimwell.Tavelune.sqlite"_s)));
}

TEST_F(ExecutableTest, LoggingRulesTurnAreasOnAndOff) {
    // Later rules win over earlier ones: the first silences the program's areas, the second turns
    // the information level of one area back on.
    start({}, u"tavelune.*=false;tavelune.app.info=true"_s);
    ASSERT_TRUE(waitUntil([&] { return started() || process_.state() == QProcess::NotRunning; },
                          std::chrono::seconds(30)));
    ASSERT_EQ(process_.state(), QProcess::Running) << process_.readAll().toStdString();
    closeAndExpectZero();
    const QString output = QString::fromUtf8(process_.readAll());
#ifdef NDEBUG
    // A release build writes no report at all.
    EXPECT_FALSE(output.contains(u"Service registry ready"_s)) << output.toStdString();
#else
    // The shell's information only: no object lines, nothing from the other areas.
    EXPECT_TRUE(output.contains(u"tavelune.app: [info] ServiceRegistry: Service registry ready"_s))
        << output.toStdString();
    EXPECT_FALSE(output.contains(u"Instance created"_s)) << output.toStdString();
    EXPECT_FALSE(output.contains(u"tavelune.player"_s)) << output.toStdString();
#endif
}

TEST_F(ExecutableTest, PutsItsMediaControlsOnTheSessionBus) {
    PrivateBus bus;
    if (bus.address().isEmpty()) GTEST_SKIP() << "dbus-daemon is not available";
    QDBusConnection watcher = bus.connect(u"executable-watcher"_s);
    start(bus.address());
    const QString name = u"org.mpris.MediaPlayer2.tavelune"_s;
    // This call blocks, which is fine here: the bus daemon answers it, not this thread.
    EXPECT_TRUE(waitUntil([&] { return watcher.interface()->isServiceRegistered(name).value(); },
                          std::chrono::seconds(30)))
        << process_.readAll().toStdString();
    // The name can be on the bus before the window is ready, so the close waits for both.
    ASSERT_TRUE(waitUntil([&] { return started(); }, std::chrono::seconds(30)));
    closeAndExpectZero();
}

}  // namespace
