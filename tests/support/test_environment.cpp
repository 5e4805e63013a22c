#include "support/test_environment.h"

#include <QDir>
#include <QLocale>
#include <QTemporaryDir>

#include <clocale>
#include <cstdlib>
#include <ctime>

using namespace Qt::StringLiterals;

namespace {
QTemporaryDir* homeDir = nullptr;
}

void TestEnvironment::prepareProcess() {
    // Offscreen, unless a script runs the tests that need a display under a virtual one.
    const char* platform = getenv("TAVELUNE_TEST_QPA");
    setenv("QT_QPA_PLATFORM", platform && *platform ? platform : "offscreen", 1);
    setenv("TAVELUNE_TEST", "1", 1);
    setenv("TZ", "UTC", 1);
    tzset();
    setenv("LANG", "en_US.UTF-8", 1);
    setenv("LC_ALL", "en_US.UTF-8", 1);
    setenv("LANGUAGE", "en", 1);
    // Left behind on purpose only when a test crashes; the OS cleans /tmp.
    homeDir = new QTemporaryDir(QDir::tempPath() + u"/tavelune-test-XXXXXX"_s);
    const QByteArray home = homeDir->path().toUtf8();
    setenv("HOME", home.constData(), 1);
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME",
                             "XDG_RUNTIME_DIR"}) {
        const QByteArray dir = home + "/" + QByteArray(name).toLower();
        QDir().mkpath(QString::fromUtf8(dir));
        setenv(name, dir.constData(), 1);
    }
    QFile::setPermissions(QString::fromUtf8(home + "/xdg_runtime_dir"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    // Tests only talk to loopback servers; a proxy from the machine (which Qt and libmpv
    // would both follow) must not stand in between.
    for (const char* name :
         {"http_proxy", "https_proxy", "all_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY"}) {
        unsetenv(name);
    }
    setenv("no_proxy", "127.0.0.1,localhost", 1);
    setenv("NO_PROXY", "127.0.0.1,localhost", 1);
    std::atexit([] { delete homeDir; });
}

void TestEnvironment::afterApplication() {
    std::setlocale(LC_NUMERIC, "C");
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

QString TestEnvironment::home() {
    return homeDir->path();
}

QProcessEnvironment TestEnvironment::forChildRun() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString& name :
         {u"GTEST_TOTAL_SHARDS"_s, u"GTEST_SHARD_INDEX"_s, u"GTEST_SHARD_STATUS_FILE"_s}) {
        env.remove(name);
    }
    // A child's own home goes inside this one: children are killed on purpose, and a killed
    // child cannot remove it.
    const QString childTemp = home() + u"/children"_s;
    QDir().mkpath(childTemp);
    env.insert(u"TMPDIR"_s, childTemp);
    return env;
}
