/*
 * Exercises typed settings from a write through the service to a later read, with a store behind
 * it that keeps a JSON file and a separate secure store for credentials. Tests start a write with
 * setValue, wait for its result with awaitSync, then compare the getters, the raw file bytes and
 * the secure entries. A restart is imitated in two ways: by running this same executable as a
 * child process on the same file, or by dropping the fixture's store and service and opening them
 * again. Failure cases also check what must stay unchanged, such as the old value, the file and
 * the log.
 */
#include "settings_test_util.h"

#include "platform/standard_dirs.h"

#include "support/test_environment.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

namespace {

// One value of each stored type, written through the service.
struct TypedCase {
    // Converted with QString::fromLatin1 at the point of use, so keys here have to stay within
    // Latin-1.
    const char* key;
    QVariant value;
};
// The keys and values are repeated as literals in expectTypedValues, so a new or changed case has
// to be edited in both places.
const std::vector<TypedCase>& typedCases() {
    static const std::vector<TypedCase> cases = {
        {"boolTrue", true},
        {"boolFalse", false},
        {"int", 2},
        {"int64", qint64(0xFF112233)},
        {"text", u"/music"_s},
        {"emptyText", u""_s},
        {"list", QStringList{u"de"_s, u"fr"_s}},
        {"oneItem", QStringList{u"de"_s}},
        {"emptyList", QStringList{}},
        {"listOfEmpty", QStringList{u""_s}},
    };
    return cases;
}

// Runs in the parent right after writing and again in the child process, so the same expectations
// cover the values in memory and those parsed from disk.
void expectTypedValues(const SettingsService& s) {
    EXPECT_EQ(s.getBool(u"boolTrue"_s), std::optional(true));
    EXPECT_EQ(s.getBool(u"boolFalse"_s), std::optional(false));
    EXPECT_EQ(s.getInt(u"int"_s), std::optional<qint64>(2));
    // 0xFF112233 is 4279312947, above the 32-bit signed maximum of 2147483647, so a read narrowed
    // to int would not match.
    EXPECT_EQ(s.getInt(u"int64"_s), std::optional<qint64>(0xFF112233));
    EXPECT_EQ(s.getString(u"text"_s), std::optional(u"/music"_s));
    // An empty string is a stored value and must not come back as nullopt, which means absent.
    EXPECT_EQ(s.getString(u"emptyText"_s), std::optional(u""_s));
    EXPECT_EQ(s.getStringList(u"list"_s), std::optional(QStringList{u"de"_s, u"fr"_s}));
    EXPECT_EQ(s.getStringList(u"oneItem"_s), std::optional(QStringList{u"de"_s}));
    // An empty list and a list holding one empty string must stay distinct; joining the items into
    // one text would make both of them "".
    EXPECT_EQ(s.getStringList(u"emptyList"_s), std::optional(QStringList{}));
    EXPECT_EQ(s.getStringList(u"listOfEmpty"_s), std::optional(QStringList{u""_s}));
    // Read with another type: absent.
    EXPECT_EQ(s.getString(u"boolTrue"_s), std::nullopt);
    EXPECT_EQ(s.getInt(u"text"_s), std::nullopt);
}

TEST(SettingsService, EveryTypeSurvivesARestartInAnotherProcess) {
    SettingsFixture f;
    for (const auto& c : typedCases()) {
        // The future is held instead of awaited here, so that the next check runs before the write
        // has been confirmed.
        auto pending = startFuture(f.service->setValue(QString::fromLatin1(c.key), c.value));
        // In memory at once, before the file is written.
        EXPECT_EQ(f.store->get(QString::fromLatin1(c.key)), std::optional(c.value)) << c.key;
        EXPECT_TRUE(awaitSync(toTask(pending))) << c.key;
    }
    expectTypedValues(*f.service);

    // On disk, each value has its JSON type.
    const QJsonObject json = QJsonDocument::fromJson(f.fileBytes()).object();
    EXPECT_TRUE(json[u"boolTrue"_s].isBool());
    EXPECT_EQ(json[u"int64"_s].toInteger(), 0xFF112233);
    EXPECT_TRUE(json[u"emptyList"_s].isArray());
    EXPECT_TRUE(json[u"oneItem"_s].isArray());
    // The mask keeps just the group and other read bits; zero means neither may read the file.
    EXPECT_EQ(QFileInfo(f.path).permissions() & (QFile::ReadOther | QFile::ReadGroup), 0);

    // A second process reads the file with nothing cached.
    QProcess child;
    auto env = TestEnvironment::forChildRun();
    // The child test looks up this exact name and skips itself when the value is empty, so both
    // places must change together.
    env.insert(u"TAVELUNE_PREFERENCES_UNDER_TEST"_s, f.path);
    child.setProcessEnvironment(env);
    // The filter names one test, which keeps the child from running this parent test and starting
    // further processes.
    child.start(QCoreApplication::applicationFilePath(),
                {u"--gtest_filter=SettingsService.ChildProcessReadsTypedValues"_s});
    ASSERT_TRUE(child.waitForFinished(60000));
    EXPECT_EQ(child.exitCode(), 0) << child.readAll().toStdString();
}

// The other half of the test above; skipped when run on its own.
TEST(SettingsService, ChildProcessReadsTypedValues) {
    const QString path = qEnvironmentVariable("TAVELUNE_PREFERENCES_UNDER_TEST");
    if (path.isEmpty()) GTEST_SKIP() << "run by EveryTypeSurvivesARestartInAnotherProcess";
    SettingsFixture f(path);
    expectTypedValues(*f.service);
}

TEST(SettingsService, UnsupportedValuesAreRefusedAndWriteNothing) {
    SettingsFixture f;
    awaitSync(f.service->setValue(PreferenceKeys::themeIndex, 1));
    // Taken after the valid write has finished, so any later increase comes from a refused value.
    const int writes = f.store->writesStarted();
    for (const QVariant& bad : {QVariant(1.5), QVariant(), QVariant(QVariantList{1, 2})}) {
        try {
            awaitSync(f.service->setValue(PreferenceKeys::themeIndex, bad));
            // Reached only if setValue did not throw.
            ADD_FAILURE() << "accepted " << bad.typeName();
        } catch (const UnsupportedValueTypeException& e) {
            if (bad.typeId() == QMetaType::Double) {
                EXPECT_STREQ(e.what(), "Unsupported value type: double");
            }
        }
    }
    EXPECT_EQ(f.service->getInt(PreferenceKeys::themeIndex), std::optional<qint64>(1));
    EXPECT_EQ(f.store->writesStarted(), writes);
}

TEST(SettingsService, AFailedWriteIsNotConfirmed) {
    QTemporaryDir dir;
    QFile blocker(dir.filePath(u"file"_s));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    SettingsFixture f(dir.filePath(u"file/preferences.json"_s));  // its folder is a file
    EXPECT_FALSE(awaitSync(f.service->setValue(PreferenceKeys::themeIndex, 2)));
}

TEST(SettingsService, ACorruptFileIsKeptAsideAndTheStoreStartsEmpty) {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"preferences.json"_s);
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The object is cut off in the middle of a key, so it cannot parse even though themeIndex
        // looks complete. The inner scope closes the file, which flushes these bytes before the
        // fixture opens it.
        f.write("{\"themeIndex\": 2, trunc");
    }
    // Must exist before the fixture, since the message is logged while the store opens.
    LogCapture log;
    SettingsFixture f(path);
    EXPECT_TRUE(f.store->keys().isEmpty());
    EXPECT_EQ(QDir(dir.path()).entryList({u"preferences.json.corrupt-*"_s}, QDir::Files).size(), 1);
    EXPECT_TRUE(log.anyContains(u"could not be read"_s));
    EXPECT_TRUE(awaitSync(f.service->setValue(PreferenceKeys::themeIndex, 1)));
}

// A setting read through its declaration: the stored value, else its own default, also when
// the stored value has another type.
TEST(SettingsService, ASettingReadsItsStoredValueOrItsDefault) {
    SettingsFixture f;
    const Setting<bool> on{u"on"_s, true};
    const Setting<qint64> count{u"count"_s, 7};
    EXPECT_TRUE(f.service->value(on));
    EXPECT_EQ(f.service->value(count), 7);
    awaitSync(f.service->setValue(u"on"_s, false));
    // Text under a key declared as qint64: getInt finds no integer there, so value(count) gives
    // the default 7. The stored false for "on" does have the right type and wins over its default
    // true.
    awaitSync(f.service->setValue(u"count"_s, u"seven"_s));
    EXPECT_FALSE(f.service->value(on));
    EXPECT_EQ(f.service->value(count), 7);
}

TEST(SettingsService, DownloadsDirOrDefault) {
    SettingsFixture f;
    const auto fallback = awaitSync(f.service->downloadsDirOrDefault());
    ASSERT_TRUE(fallback);
    EXPECT_EQ(*fallback, QDir(*StandardDirs::instance().downloads()).filePath(u"tavelune"_s));
    awaitSync(f.service->setValue(PreferenceKeys::downloadsCustomDir, u"/data/podcasts"_s));
    EXPECT_EQ(awaitSync(f.service->downloadsDirOrDefault()), std::optional(u"/data/podcasts"_s));
}

TEST(SettingsService, CredentialsGoToTheSecureStoreOnly) {
    SettingsFixture f;
    LogCapture log;
    int n = 0;
    for (const QString& key : SettingsService::credentialKeys()) {
        // Numbered in the order of credentialKeys(): the first key gets s3cret-0, the third
        // s3cret-2. The checks below for s3cret-2 and s3cret-5 depend on that order, so moving or
        // inserting a key there changes them.
        const QString secret = u"s3cret-%1"_s.arg(n++);
        EXPECT_TRUE(awaitSync(f.service->setValue(key, secret)));
        EXPECT_EQ(f.service->getString(key), std::optional(secret));
        EXPECT_EQ(f.secure->entries().value(key), secret);
    }
    awaitSync(
        f.service->setValue(PreferenceKeys::lastFmUsername, u"listener"_s));  // not a credential
    EXPECT_FALSE(f.fileBytes().contains("s3cret"));
    EXPECT_TRUE(f.fileBytes().contains("listener"));

    // Unreachable: the write fails, nothing lands in the file, the old value stays.
    f.secure->setReachable(false);
    EXPECT_THROW(awaitSync(f.service->setValue(PreferenceKeys::lastFmApiKey, u"s3cret-new"_s)),
                 SecureStoreException);
    EXPECT_EQ(f.service->getString(PreferenceKeys::lastFmApiKey), std::optional(u"s3cret-2"_s));
    EXPECT_FALSE(f.fileBytes().contains("s3cret"));
    EXPECT_FALSE(log.anyContains(u"s3cret"_s));

    // After a restart the credentials come back from the secure store.
    f.secure->setReachable(true);
    // Both objects are dropped so that nothing cached in them can answer the read below. The
    // secure store is left alone and keeps its entries, and open() has to set the service again
    // before it is used.
    f.store.reset();
    f.service.reset();
    f.open();
    EXPECT_EQ(f.service->getString(PreferenceKeys::listenBrainzApiKey),
              std::optional(u"s3cret-5"_s));
}

TEST(SettingsService, ACredentialLeftInThePlainFileIsMovedToTheSecureStore) {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"preferences.json"_s);
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // themeIndex sits beside the credential to show that moving one entry leaves the others in
        // the file.
        f.write(R"({"lastFmSecret": "old-s3cret", "themeIndex": 2})");
    }
    LogCapture log;
    // While no secure store is reachable the value stays readable where it is.
    {
        SettingsFixture f(path, false);
        EXPECT_EQ(f.service->getString(PreferenceKeys::lastFmSecret),
                  std::optional(u"old-s3cret"_s));
        EXPECT_TRUE(f.fileBytes().contains("old-s3cret"));
    }
    // Opened on the same path once the first fixture is gone; opening alone performs the move, as
    // no setValue is called.
    SettingsFixture f(path);
    EXPECT_EQ(f.secure->entries().value(PreferenceKeys::lastFmSecret), u"old-s3cret"_s);
    EXPECT_EQ(f.service->getString(PreferenceKeys::lastFmSecret), std::optional(u"old-s3cret"_s));
    EXPECT_FALSE(f.fileBytes().contains("old-s3cret"));
    EXPECT_EQ(f.service->getInt(PreferenceKeys::themeIndex), std::optional<qint64>(2));
    EXPECT_FALSE(log.anyContains(u"old-s3cret"_s));
}

TEST(SettingsService, WipeRemovesEveryPreferenceAndCredential) {
    SettingsFixture f;
    awaitSync(f.service->setValue(PreferenceKeys::windowWidth, 1200));
    awaitSync(f.service->setValue(PreferenceKeys::favCountryCodes, QStringList{u"de"_s}));
    awaitSync(f.service->setValue(PreferenceKeys::podcastIndexApiKey, u"key"_s));
    EXPECT_TRUE(awaitSync(f.service->wipeAllSettings()));
    EXPECT_EQ(f.service->getInt(PreferenceKeys::windowWidth), std::nullopt);
    EXPECT_EQ(f.service->getString(PreferenceKeys::podcastIndexApiKey), std::nullopt);
    EXPECT_TRUE(f.secure->entries().isEmpty());
    f.store.reset();
    f.service.reset();
    f.open();
    EXPECT_TRUE(f.store->keys().isEmpty());
    // With 1200 wiped, getInt returns nullopt and orDefault falls back to the declared 950.
    EXPECT_EQ(PreferenceKeys::windowWidth.orDefault(f.service->getInt(PreferenceKeys::windowWidth)),
              950);
}

}  // namespace
