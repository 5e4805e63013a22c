#include "settings_test_util.h"

#include "settings/service/keychain_secure_store.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>

#include <sys/prctl.h>

#include <csignal>

namespace {

// Without any session bus, the real store reports that it cannot be reached (and
// does not hang): a credential is then never written anywhere.
TEST(KeychainSecureStore, WithoutASessionBusWritesFailClearly) {
    if (qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"))
        GTEST_SKIP() << "a session bus is present";
    KeychainSecureStore store(u"org.brimwell.Tavelune.test"_s, std::chrono::seconds(10));
    EXPECT_THROW(awaitSync(store.write(u"lastFmApiKey"_s, u"s3cret"_s)), SecureStoreException);
    EXPECT_THROW(awaitSync(store.read(u"lastFmApiKey"_s)), SecureStoreException);
}

// Without any session bus no credential can have been stored: removing one is complete, and
// so is a full reset of the settings (it reported failure and the program stayed open).
TEST(KeychainSecureStore, WithoutASessionBusARemovalAndAResetSucceed) {
    if (qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS") ||
        qEnvironmentVariableIsSet("DISPLAY"))
        GTEST_SKIP() << "a session bus may be reached";
    auto store = std::make_shared<KeychainSecureStore>(u"org.brimwell.Tavelune.test"_s,
                                                       std::chrono::seconds(10));
    EXPECT_NO_THROW(awaitSync(store->remove(u"lastFmApiKey"_s)));
    QTemporaryDir dir;
    auto prefs = awaitSync(PreferencesStore::load(dir.filePath(u"preferences.json"_s)));
    auto settings = awaitSync(SettingsService::create(prefs, store));
    EXPECT_TRUE(awaitSync(settings->setValue(PreferenceKeys::themeIndex, 1)));
    EXPECT_TRUE(awaitSync(settings->wipeAllSettings()));
    EXPECT_FALSE(settings->getInt(PreferenceKeys::themeIndex).has_value());
}

// The real Secret Service, in a private D-Bus session with a keyring daemon of its own.
// Skipped when the machine has no dbus-daemon or gnome-keyring-daemon.
class PrivateSecretService {
public:
    PrivateSecretService() {
        const QString dbus = QStandardPaths::findExecutable(u"dbus-daemon"_s);
        const QString keyring = QStandardPaths::findExecutable(u"gnome-keyring-daemon"_s);
        if (dbus.isEmpty() || keyring.isEmpty()) {
            reason_ = "dbus-daemon or gnome-keyring-daemon is not installed";
            return;
        }
        // The keyring client holds a GLib connection to this bus, and GLib ends the whole
        // program (SIGTERM) when that bus goes away: so the daemons live as long as this
        // program, and the kernel ends them with it.
        for (QProcess* p : {&bus_, &keyring_}) {
            p->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
        }
        bus_.start(dbus, {u"--session"_s, u"--nofork"_s, u"--print-address=1"_s});
        if (!bus_.waitForStarted(10000) || !bus_.waitForReadyRead(10000)) {
            reason_ = "dbus-daemon did not start";
            return;
        }
        const QByteArray address = bus_.readLine().trimmed();
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);
        keyring_.start(keyring, {u"--foreground"_s, u"--unlock"_s, u"--components=secrets"_s});
        if (!keyring_.waitForStarted(10000)) {
            reason_ = "gnome-keyring-daemon did not start";
            return;
        }
        keyring_.write("test-password");
        keyring_.closeWriteChannel();
        ready_ = true;
    }
    bool ready() const { return ready_; }
    const char* reason() const { return reason_; }

private:
    QProcess bus_;
    QProcess keyring_;
    bool ready_ = false;
    const char* reason_ = "";
};

TEST(KeychainSecureStore, RoundTripThroughTheRealSecretService) {
    static PrivateSecretService* const service = new PrivateSecretService;  // see above
    if (!service->ready()) GTEST_SKIP() << service->reason();
    // Only this test talks to the private bus.
    struct Unset {
        ~Unset() { qunsetenv("DBUS_SESSION_BUS_ADDRESS"); }
    } unset;
    auto store = std::make_shared<KeychainSecureStore>(u"org.brimwell.Tavelune.test"_s,
                                                       std::chrono::seconds(5));
    // The keyring daemon takes a moment to claim its bus name.
    QElapsedTimer clock;
    clock.start();
    bool written = false;
    while (!written && clock.elapsed() < 30000) {
        try {
            awaitSync(store->write(u"lastFmSessionKey"_s, u"session-s3cret"_s));
            written = true;
        } catch (const SecureStoreException&) {
            awaitSync(Clock::instance().sleep(Millis(200)));
        }
    }
    if (!written) GTEST_SKIP() << "the private Secret Service did not become ready";

    EXPECT_EQ(awaitSync(store->read(u"lastFmSessionKey"_s)), std::optional(u"session-s3cret"_s));
    awaitSync(store->remove(u"lastFmSessionKey"_s));
    EXPECT_EQ(awaitSync(store->read(u"lastFmSessionKey"_s)), std::nullopt);
    awaitSync(store->remove(u"lastFmSessionKey"_s));  // removing what is not there is fine

    // Through the service: the credential is in the keyring, not in the file.
    QTemporaryDir dir;
    const QString path = dir.filePath(u"preferences.json"_s);
    auto prefs = awaitSync(PreferencesStore::load(path));
    auto settings = awaitSync(SettingsService::create(prefs, store));
    EXPECT_TRUE(
        awaitSync(settings->setValue(PreferenceKeys::listenBrainzApiKey, u"token-s3cret"_s)));
    EXPECT_TRUE(awaitSync(settings->setValue(PreferenceKeys::themeIndex, 1)));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains("token-s3cret"));
    EXPECT_EQ(awaitSync(store->read(PreferenceKeys::listenBrainzApiKey)),
              std::optional(u"token-s3cret"_s));
    EXPECT_TRUE(awaitSync(settings->wipeAllSettings()));
    EXPECT_EQ(awaitSync(store->read(PreferenceKeys::listenBrainzApiKey)), std::nullopt);
}

}  // namespace
