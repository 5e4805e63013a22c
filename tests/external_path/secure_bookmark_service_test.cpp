/*
 * Drives SecureBookmarkService with a fake bookmarks plugin, a clock moved by hand and a settings
 * fixture, and checks what ends up in the settings, in the log and in the calls to the plugin.
 * Saving mints bytes and stores them as Base64; restoring decodes that text strictly, resolves it
 * and stores the refreshed bytes if the bookmark was stale. A failed restore logs an error and
 * leaves its setting alone. The fake can hold its answers back, which lets the timeout and the
 * manager tests decide when a resolve ends.
 */
#include "external_path/service/secure_bookmark_service.h"
#include "common/data/preference_keys.h"
#include "extensions/platform_x.h"
#include "external_path/manager/secure_bookmark_manager.h"
#include "platform/async.h"
#include "platform/clock.h"
#include "platform/completer.h"
#include "platform/plugins/bookmarks_plugin.h"
#include "platform/service_registry.h"
#include "platform/state/state_scope.h"
#include "settings/settings_test_util.h"
#include "support/log_capture.h"
#include "support/registered.h"

#include <QMap>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const QString musicKey = PreferenceKeys::directoryBookmark;
const QString downloadsKey = PreferenceKeys::downloadsBookmark;
// These labels are written out rather than taken from the service's constants, so a change to a
// constant shows up as a failing test.
const QString musicLabel = u"tavelune_local_audio"_s;
const QString downloadsLabel = u"tavelune_downloads"_s;

QString b64(const QByteArray& bytes) {
    return QString::fromLatin1(bytes.toBase64());
}

// Builds an answer the service accepts: `stale` is set exactly when refreshed bytes are given.
// Tests that need a contradictory answer change `stale` afterwards.
ResolvedBookmark resolvedTo(const QString& path, std::optional<QByteArray> refreshed = {}) {
    ResolvedBookmark r;
    r.path = path;
    r.accessStarted = true;
    r.stale = refreshed.has_value();
    r.refreshed = std::move(refreshed);
    return r;
}

// The platform's bookmarks, answered from tables; bookmarks it does not know fail.
class FakeBookmarks : public BookmarksPlugin {
public:
    // While this is unset, mint throws.
    std::optional<QByteArray> mintAnswer;
    // Keyed by the raw bookmark bytes, not by the Base64 text in the settings.
    QMap<QByteArray, ResolvedBookmark> answers;
    // Resolves wait until the test answers them.
    bool hold = false;
    // In call order, one for each resolve made while `hold` is set.
    std::vector<Completer<ResolvedBookmark>> held;
    QStringList minted;
    QList<std::pair<QString, QByteArray>> resolves;

    QCoro::Task<MintedBookmark> mint(QString path) override {
        // Recorded before anything can throw, so failed attempts are counted too; resolve does the
        // same.
        minted << path;
        if (!mintAnswer) throw BookmarkPluginException("no answer from the platform");
        MintedBookmark m{*mintAnswer, u"Music"_s};
        co_return m;
    }
    QCoro::Task<ResolvedBookmark> resolve(QString label, QByteArray bookmark) override {
        resolves << std::pair{label, bookmark};
        if (hold) {
            Completer<ResolvedBookmark> answer;
            // The stored copy and the local completer stand for the same pending answer:
            // completing the copy from the test resumes the co_await below.
            held.push_back(answer);
            auto future = answer.future();
            co_return co_await future;
        }
        auto it = answers.find(bookmark);
        if (it == answers.end()) throw BookmarkPluginException("unknown bookmark");
        ResolvedBookmark answer = *it;  // a copy: co_return of an lvalue moves out of it
        co_return answer;
    }
};

class SecureBookmarkServiceTest : public ::testing::Test {
protected:
    // Declared before its registration and so destroyed after it.
    ManualClock clock;
    Registered<Clock> clockRegistration{clock};
    SettingsFixture prefs;
    std::shared_ptr<FakeBookmarks> plugin = std::make_shared<FakeBookmarks>();
    std::shared_ptr<SecureBookmarkService> service;
    LogCapture logs;

    void SetUp() override {
        // The service stands aside under the test runner; these tests are what it stands
        // aside for.
        qunsetenv(PlatformX::kTestVariable);
        makeService();
    }
    void TearDown() override {
        qputenv(PlatformX::kTestVariable, "1");
        // Every service made here goes, with the preferences it holds open.
        ServiceRegistry::instance().reset();
    }
    void makeService() {
        service = std::make_shared<SecureBookmarkService>(prefs.service, plugin);
        // The registry and `service` hold the same object, so the manager test, which passes no
        // service along, still ends up at this fake plugin.
        ServiceRegistry::instance().registerInstance(service);
    }
    // A restart: the preferences read again from their file, a new service and manager.
    void restart() {
        // The preferences come first, because makeService hands prefs.service to the new service.
        // The plugin is kept, so its tables and recorded calls span both starts.
        prefs.open();
        makeService();
    }
    void store(const QString& key, const QString& text) {
        // A failed ASSERT leaves this helper, not the test that called it.
        ASSERT_TRUE(awaitSync(prefs.service->setValue(key, text)));
    }
    std::optional<QString> stored(const QString& key) const {
        return prefs.service->getString(key);
    }
    // Filters by the service's tag as well as the type, so that lines logged by other code do not
    // upset the exact comparisons.
    std::vector<QString> logged(ReportType type) const {
        std::vector<QString> out;
        for (const auto& r : *logs.records)
            if (r.type == type && r.tag == SecureBookmarkService::tag) out.push_back(r.message);
        return out;
    }
};

TEST_F(SecureBookmarkServiceTest, AStaleBookmarkIsReplacedAndTheNextStartResolvesTheNewOne) {
    store(musicKey, b64("old"));
    // The answer for "old" is stale and brings "new" as its replacement; the answer for "new" is
    // neither stale nor refreshed, so the second start has nothing to rewrite.
    plugin->answers.insert("old", resolvedTo(u"/music"_s, QByteArray("new")));
    plugin->answers.insert("new", resolvedTo(u"/music"_s));

    EXPECT_TRUE(awaitSync(service->restoreAllSavedBookmarks()));
    EXPECT_EQ(stored(musicKey), b64("new"));
    EXPECT_EQ(logged(ReportType::info),
              std::vector<QString>{
                  u"Restored macOS security-scoped access for tavelune_local_audio: /music"_s});

    restart();
    EXPECT_EQ(stored(musicKey), b64("new"));
    EXPECT_EQ(awaitSync(service->restoreBookmark(musicLabel, musicKey)), u"/music"_s);
    // The second entry shows that the replacement was read back after the restart. There is no
    // entry for the downloads label, because its setting was never stored.
    const QList<std::pair<QString, QByteArray>> expected{{musicLabel, "old"}, {musicLabel, "new"}};
    EXPECT_EQ(plugin->resolves, expected);
    EXPECT_EQ(stored(musicKey), b64("new"));
    EXPECT_TRUE(logged(ReportType::error).empty());
}

TEST_F(SecureBookmarkServiceTest, UnsetAndEmptySettingsAreSkippedWithoutALogLine) {
    store(musicKey, QString());
    // True says that the pass has run, not that anything was restored. The music setting is empty
    // text and the downloads setting is absent, and neither reaches the plugin.
    EXPECT_TRUE(awaitSync(service->restoreAllSavedBookmarks()));
    EXPECT_TRUE(plugin->resolves.isEmpty());
    EXPECT_TRUE(logged(ReportType::info).empty());
    EXPECT_TRUE(logged(ReportType::error).empty());
}

// The two restores run one after the other, each bounded on its own; a late one keeps its
// setting for the next start.
TEST_F(SecureBookmarkServiceTest, AResolveOverThreeSecondsIsLoggedAndItsSettingKept) {
    store(musicKey, b64("music"));
    store(downloadsKey, b64("downloads"));
    plugin->hold = true;

    // Runs the restore up to its first wait, so the music resolve is already held on the next line
    // while downloads has not been asked for.
    auto restoring = startFuture(service->restoreAllSavedBookmarks());
    ASSERT_EQ(plugin->held.size(), 1u);
    clock.advance(Millis(2999));
    EXPECT_EQ(plugin->held.size(), 1u);
    EXPECT_TRUE(logged(ReportType::error).empty());
    // Completes the 3000 ms. The timeout is handled within this call: the error is logged and the
    // downloads resolve has started by the time it returns.
    clock.advance(Millis(1));
    EXPECT_EQ(
        logged(ReportType::error),
        std::vector<QString>{
            u"Failed to restore security-scoped bookmark for tavelune_local_audio: no answer within 3 seconds"_s});
    ASSERT_EQ(plugin->held.size(), 2u);
    EXPECT_EQ(plugin->resolves.last().first, downloadsLabel);
    // The music folder's answer comes too late and changes nothing.
    plugin->held[0].complete(resolvedTo(u"/music"_s, QByteArray("fresh")));
    plugin->held[1].complete(resolvedTo(u"/downloads"_s));
    EXPECT_TRUE(awaitSync(toTask(restoring)));
    // The late answer carried refreshed bytes, so a service still acting on it would have stored
    // "fresh" here.
    EXPECT_EQ(stored(musicKey), b64("music"));
    EXPECT_EQ(logged(ReportType::info),
              std::vector<QString>{
                  u"Restored macOS security-scoped access for tavelune_downloads: /downloads"_s});
}

TEST_F(SecureBookmarkServiceTest, FailuresAreLoggedWithNoResolveForBadTextAndTheSettingKept) {
    // resolvedTo keeps `stale` and `refreshed` in step; these two answers break that pairing, one
    // in each direction.
    ResolvedBookmark staleUnrefreshed = resolvedTo(u"/music"_s);
    staleUnrefreshed.stale = true;
    ResolvedBookmark refreshedUnstale = resolvedTo(u"/music"_s, QByteArray("x"));
    refreshedUnstale.stale = false;
    plugin->answers.insert("stale", staleUnrefreshed);
    plugin->answers.insert("unstale", refreshedUnstale);
    const QString notBase64 = u"the kept bookmark is not Base64 text"_s;
    // `resolves` says whether the text gets past decoding and reaches the plugin. In "QUJ=" three
    // characters carry 18 bits for two bytes, so the last two bits must be zero; J is 9, or
    // 001001, and leaves 01 over.
    const struct {
        QString text;
        bool resolves;
        QString failure;
    } cases[] = {
        {u"not base64!"_s, false, notBase64},
        {u"QUJD\n"_s, false, notBase64},    // white space
        {u"QUI"_s, false, notBase64},       // padding missing
        {u"QUJ="_s, false, notBase64},      // stray bits in the last group
        {u"Q=JD"_s, false, notBase64},      // padding inside
        {u"QUJDé==="_s, false, notBase64},  // outside the alphabet
        {b64("stale"), true, u"a stale bookmark came back unrefreshed"_s},
        {b64("unstale"), true, u"a refreshed bookmark came back unstale"_s},
        {b64("gone"), true, u"unknown bookmark"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // The fixture's log and call list grow through the whole test, so both are emptied to make
        // the checks below hold for this row alone.
        logs.records->clear();
        plugin->resolves.clear();
        store(musicKey, c.text);
        EXPECT_EQ(awaitSync(service->restoreBookmark(musicLabel, musicKey)), std::nullopt);
        EXPECT_EQ(plugin->resolves.size(), c.resolves ? 1 : 0);
        EXPECT_EQ(logged(ReportType::error),
                  std::vector<QString>{
                      u"Failed to restore security-scoped bookmark for tavelune_local_audio: "_s +
                      c.failure});
        EXPECT_TRUE(logged(ReportType::info).empty());
        EXPECT_EQ(stored(musicKey), c.text);
    }
}

TEST_F(SecureBookmarkServiceTest, StrictDecodingTakesEveryByteAndOnlyCanonicalText) {
    QByteArray all;
    for (int i = 0; i < 256; ++i) all.append(char(i));
    // Lengths 1, 2 and 3 end in two, one and no padding characters, and 256 bytes cover every byte
    // value. Length 0 decodes to empty bytes, not to a failure.
    for (int n : {0, 1, 2, 3, 256}) {
        const QByteArray bytes = all.left(n);
        EXPECT_EQ(SecureBookmarkService::decodeStrictly(b64(bytes)), bytes) << n;
    }
    // Both + and / belong to the standard alphabet, so the fault lies in the last group: two
    // characters carry 12 bits for one byte, and the four left over are ones in /, which is 63.
    EXPECT_EQ(SecureBookmarkService::decodeStrictly(u"QUJD+/=="_s), std::nullopt);
    EXPECT_EQ(SecureBookmarkService::decodeStrictly(u"QUJD-_"_s), std::nullopt);  // URL alphabet
}

TEST_F(SecureBookmarkServiceTest, SavingStoresTheMintedBookmarkAndAFailedMintStoresNothing) {
    // The length is given because the data starts with a zero byte; without it the literal would
    // be read as empty.
    plugin->mintAnswer = QByteArray("\x00\xff music", 8);
    awaitSync(service->saveBookmarkFor(u"/music"_s, musicKey));
    EXPECT_EQ(stored(musicKey), b64(QByteArray("\x00\xff music", 8)));
    EXPECT_EQ(logged(ReportType::info),
              std::vector<QString>{
                  u"Saved macOS security-scoped bookmark for /music under directoryBookmark"_s});

    logs.records->clear();
    // Makes the next mint throw. The service has to catch that itself, since the caller expects no
    // exception.
    plugin->mintAnswer.reset();
    EXPECT_NO_THROW(awaitSync(service->saveBookmarkFor(u"/downloads"_s, downloadsKey)));
    EXPECT_FALSE(prefs.store->contains(downloadsKey));
    EXPECT_EQ(
        logged(ReportType::error),
        std::vector<QString>{
            u"Failed to save security-scoped bookmark for /downloads: no answer from the platform"_s});
    EXPECT_TRUE(logged(ReportType::info).empty());
}

TEST_F(SecureBookmarkServiceTest, UnderTheTestRunnerNothingIsMintedOrResolved) {
#ifdef NDEBUG
    GTEST_SKIP() << "release builds are never under the test runner";
#endif
    // SetUp made the service while the variable was unset, so this works only because the service
    // looks at the variable again when it is called.
    qputenv(PlatformX::kTestVariable, "1");
    // With this answer ready a mint would succeed and store something, so the missing setting
    // below shows that none was attempted.
    plugin->mintAnswer = QByteArray("music");
    store(downloadsKey, b64("downloads"));
    awaitSync(service->saveBookmarkFor(u"/music"_s, musicKey));
    EXPECT_TRUE(awaitSync(service->restoreAllSavedBookmarks()));
    EXPECT_TRUE(plugin->minted.isEmpty());
    EXPECT_TRUE(plugin->resolves.isEmpty());
    EXPECT_FALSE(prefs.store->contains(musicKey));
}

TEST_F(SecureBookmarkServiceTest, TheManagerRestoresOncePerRunAlsoWhenAskedTwiceAtOnce) {
    store(musicKey, b64("music"));
    plugin->hold = true;
    StateScope scope{std::vector<StateObserver*>{}};
    auto& manager = scope.read(secureBookmarkManagerProvider);
    EXPECT_FALSE(manager.state());

    auto first = startFuture(manager.restore());
    // Starts while the first call still waits for the plugin. It must join that run: one resolve
    // is held, and its single answer finishes both calls.
    auto second = startFuture(manager.restore());
    ASSERT_EQ(plugin->held.size(), 1u);
    plugin->held[0].complete(resolvedTo(u"/music"_s));
    EXPECT_TRUE(awaitSync(toTask(first)));
    EXPECT_TRUE(awaitSync(toTask(second)));
    EXPECT_TRUE(manager.state());

    // `hold` is still set, so a further resolve would wait for an answer that never comes. The
    // call returns because the manager has already restored, and the count of one covers all three
    // calls.
    EXPECT_TRUE(awaitSync(manager.restore()));
    EXPECT_EQ(plugin->resolves.size(), 1);
}

}  // namespace
