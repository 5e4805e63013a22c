/*
 * Checks the managers that stand between the settings service and the widgets, one manager for
 * each kind of value and key. A change goes through a manager to the service, and the manager's
 * state follows once the write is confirmed; a failed write throws and leaves the state alone.
 * Managers keep what they have read, so after a wipe of the service they must be invalidated to
 * read again. The fixture builds a scope over its own service registry instead of the global one.
 */
#include "settings_test_util.h"

#include "platform/service_registry.h"
#include "settings/manager/settings_manager.h"
#include "support/wait.h"

namespace {

class SettingsManagers : public ::testing::Test {
protected:
    // The scope already exists here with a reference to the registry; this works because the
    // service is looked up when a manager is first watched.
    void SetUp() override { services.registerInstance<SettingsService>(f.service); }

    // The order of these members counts: the scope uses the registry and so is declared after it
    // and destroyed before it.
    SettingsFixture f;
    ServiceRegistry services;
    StateScope scope{services, {}};
};

TEST_F(SettingsManagers, AnAbsentKeyIsNullAndTheCallerAppliesTheDefault) {
    auto w = scope.watch(settingsBoolManagerProvider(PreferenceKeys::tryToFetchLyricsOnline));
    EXPECT_EQ(w.state(), std::nullopt);
    EXPECT_TRUE(PreferenceKeys::tryToFetchLyricsOnline.orDefault(w.state()));
    EXPECT_EQ(settingsBoolManagerProvider(PreferenceKeys::useVerdelTheme).name(),
              u"settingsBoolManagerProvider(useVerdelTheme)"_s);
}

TEST_F(SettingsManagers, ToggleStoresTheNegationAndWatchersOfThatKeyRedrawOnce) {
    int first = 0, second = 0, other = 0;
    auto a =
        scope.watch(settingsBoolManagerProvider(PreferenceKeys::useVerdelTheme), [&] { ++first; });
    auto b =
        scope.watch(settingsBoolManagerProvider(PreferenceKeys::useVerdelTheme), [&] { ++second; });
    auto c =
        scope.watch(settingsBoolManagerProvider(PreferenceKeys::dataSafeMode), [&] { ++other; });
    // Watching the same key twice must give one shared manager, or the second watcher would miss
    // the toggle made through the first.
    EXPECT_EQ(&a.manager(), &b.manager());

    // An unset switch toggles to true, and the next toggle stores false instead of returning to
    // unset.
    awaitSync(a->toggle());
    EXPECT_EQ(a.state(), std::optional(true));
    EXPECT_EQ(f.service->getBool(PreferenceKeys::useVerdelTheme), std::optional(true));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(other, 0);
    awaitSync(a->toggle());
    EXPECT_EQ(a.state(), std::optional(false));
}

TEST_F(SettingsManagers, ListOperationsCopyTheListAndWriteOnlyOnChange) {
    auto w = scope.watch(settingsStringListManagerProvider(PreferenceKeys::favCountryCodes));
    struct Step {
        const char* op;
        QString text;
        std::optional<QStringList> state;
        bool writes;
    };
    // The steps build on each other: adding a duplicate or removing a code that is not there
    // leaves the list as it was and starts no write.
    const std::vector<Step> steps = {
        {"add", u"de"_s, QStringList{u"de"_s}, true},
        {"add", u"de"_s, QStringList{u"de"_s}, false},
        {"remove", u"fr"_s, QStringList{u"de"_s}, false},
        {"remove", u"de"_s, QStringList{}, true},  // the empty list, not null
    };
    for (const auto& s : steps) {
        const int before = f.store->writesStarted();
        awaitSync(QLatin1StringView(s.op) == "add"_L1 ? w->add(s.text) : w->remove(s.text));
        EXPECT_EQ(w.state(), s.state) << s.op << " " << s.text.toStdString();
        EXPECT_EQ(f.store->writesStarted() - before, s.writes ? 1 : 0)
            << s.op << " " << s.text.toStdString();
    }
}

TEST_F(SettingsManagers, QuickSuccessiveChangesAreNotLost) {
    auto list = scope.watch(settingsStringListManagerProvider(PreferenceKeys::favLanguageCodes));
    // Both changes start before either is awaited. If the second built on the list as first read,
    // the result would be fr alone.
    auto first = startFuture(list->add(u"de"_s));
    auto second = startFuture(list->add(u"fr"_s));  // before the first write confirmed
    awaitSync(toTask(first));
    awaitSync(toTask(second));
    EXPECT_EQ(list.state(), std::optional(QStringList{u"de"_s, u"fr"_s}));

    // Same for a switch: unset, then true, then false. Two toggles that both started from the
    // unset value would end on true.
    auto flag = scope.watch(settingsBoolManagerProvider(PreferenceKeys::showPositionDuration));
    auto on = startFuture(flag->toggle());
    auto off = startFuture(flag->toggle());
    awaitSync(toTask(on));
    awaitSync(toTask(off));
    EXPECT_EQ(flag.state(), std::optional(false));
}

TEST_F(SettingsManagers, ManagersReadTheirKeysAgainAfterAReset) {
    int redraws = 0;
    auto flag = scope.watch(settingsBoolManagerProvider(PreferenceKeys::useVerdelTheme),
                            [&] { ++redraws; });
    auto number = scope.watch(settingsIntManagerProvider(PreferenceKeys::themeIndex));
    auto text = scope.watch(settingsStringManagerProvider(PreferenceKeys::selectedPageId));
    awaitSync(flag->set(true));
    awaitSync(number->set(2));
    awaitSync(text->set(u"localAudioPageId"_s));

    ASSERT_TRUE(awaitSync(f.service->wipeAllSettings()));
    invalidateSettingsManagers(scope);
    settle();  // watched managers rebuild after this turn
    EXPECT_EQ(flag.state(), std::nullopt);
    EXPECT_EQ(number.state(), std::nullopt);
    EXPECT_EQ(text.state(), std::nullopt);
    // One redraw for the set to true and one for the rebuild after the reset.
    EXPECT_EQ(redraws, 2);
}

TEST_F(SettingsManagers, AnUnconfirmedWriteThrowsAndKeepsTheState) {
    // A store whose folder is a file: writes are never confirmed.
    QFile blocker(f.dir.filePath(u"blocked"_s));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    SettingsFixture failing(f.dir.filePath(u"blocked/preferences.json"_s));
    // Replaces the fixture's service before the first watch, so the managers below get the failing
    // one.
    services.registerInstance<SettingsService>(failing.service);

    auto theme = scope.watch(settingsIntManagerProvider(PreferenceKeys::themeIndex));
    try {
        awaitSync(theme->set(2));
        FAIL() << "no exception";
    } catch (const SettingsException& e) {
        EXPECT_EQ(e.toString(), u"SettingsException: Failed to set int for key: themeIndex"_s);
    }
    EXPECT_EQ(theme.state(), std::nullopt);

    // The service's own failure passes through unchanged.
    failing.secure->setReachable(false);
    auto key = scope.watch(settingsStringManagerProvider(PreferenceKeys::lastFmApiKey));
    // This key lives in the secure store, whose own exception type must arrive unwrapped and not
    // as a SettingsException.
    EXPECT_THROW(awaitSync(key->set(u"k"_s)), SecureStoreException);
    EXPECT_EQ(key.state(), std::nullopt);
}

}  // namespace
