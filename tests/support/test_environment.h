#pragma once

#include <QProcessEnvironment>
#include <QString>

// Sets up the process so that no test touches the real user's files or screen.
class TestEnvironment {
public:
    // Before QApplication: offscreen platform, UTC, English locale, HOME and the XDG
    // folders inside a fresh temporary folder, no session bus, no HTTP proxy.
    static void prepareProcess();
    // After QApplication: C numeric locale (libmpv needs it). The platform's standard
    // directories already lie in the temporary folder through HOME and XDG.
    static void afterApplication();
    // The temporary folder that stands in for the user's home.
    static QString home();
    // For running this test executable again as a child on one test: the process's
    // environment without GoogleTest's sharding, which would hand that test to another shard
    // and let the child run nothing.
    static QProcessEnvironment forChildRun();
};
