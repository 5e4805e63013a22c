/*
 * Checks that stored settings and the desktop's appearance reach the theme controller and the icon
 * lookup. The fixture builds a settings service on a temporary preferences file and registers it.
 * The tests then change a setting or the fake appearance and read the outcome from the controller
 * or from Iconz, with no explicit refresh in between.
 */
#include "app/theme_watcher.h"
#include "app/shell_registrations.h"
#include "common/view/icons/iconz.h"
#include "common/view/theme/system_appearance.h"
#include "common/view/theme/theme_controller.h"
#include "platform/async.h"
#include "platform/service_registry.h"
#include "platform/state/state_scope.h"
#include "settings/manager/settings_manager.h"
#include "settings/service/in_memory_secure_store.h"
#include "settings/service/settings_service.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class FakeAppearance : public SystemAppearance {
public:
    bool prefersDark() const override { return dark; }
    std::optional<QColor> accentColor() const override { return accent; }
    // Both values are in place before the signal goes out, so a listener that reads them back
    // never sees a new brightness with an old accent.
    void set(bool d, std::optional<QColor> a) {
        dark = d;
        accent = a;
        Q_EMIT changed();
    }
    bool dark = false;
    std::optional<QColor> accent;
};

class ThemeWatcherTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto store = awaitSync(PreferencesStore::load(dir.filePath(u"preferences.json"_s)));
        service =
            awaitSync(SettingsService::create(store, std::make_shared<InMemorySecureStore>()));
        ServiceRegistry::instance().registerInstance<SettingsService>(service);
        ShellRegistrations::registerIconSetIndex(ServiceRegistry::instance());
    }
    void TearDown() override { ServiceRegistry::instance().reset(); }

    // Declared first and so destroyed last: the folder outlives the service and the scope.
    QTemporaryDir dir;
    std::shared_ptr<SettingsService> service;
    StateScope scope;
};

TEST_F(ThemeWatcherTest, SettingsAndTheDesktopReachTheTheme) {
    ThemeController controller;
    FakeAppearance appearance;
    ThemeWatcher watcher(scope, controller, &appearance);
    EXPECT_EQ(controller.theme().family, ThemeFamily::seedColor);
    EXPECT_FALSE(controller.theme().isDark());
    EXPECT_EQ(ThemeSelection::seed(controller.inputs()).rgba(), ThemeSelection::defaultSeed);

    appearance.set(true, QColor(0xFF0000AAu));
    EXPECT_TRUE(controller.theme().isDark());  // "themeIndex" unset follows the desktop
    EXPECT_EQ(ThemeSelection::seed(controller.inputs()), QColor(0xFF0000AAu));

    // The desktop still prefers dark at this point, so a light theme shows that the stored index
    // wins over it.
    awaitSync(scope.read(settingsIntManagerProvider(u"themeIndex"_s)).set(1));
    EXPECT_FALSE(controller.theme().isDark());
    awaitSync(scope.read(settingsBoolManagerProvider(u"useVerdelTheme"_s)).set(true));
    EXPECT_EQ(controller.theme().family, ThemeFamily::verdel);
    // Stored as a 64-bit number, because 0xFF00AA00 is 4278233600 and does not fit a signed 32-bit
    // int. The colour is set before the switch that puts it to use, and it then appears as the
    // primary colour unchanged.
    awaitSync(
        scope.read(settingsIntManagerProvider(u"customThemeColor"_s)).set(qint64(0xFF00AA00)));
    awaitSync(scope.read(settingsBoolManagerProvider(u"useCustomThemeColor"_s)).set(true));
    EXPECT_EQ(controller.theme().colorScheme.primary, QColor(0xFF00AA00u));
}

TEST_F(ThemeWatcherTest, TheIconSetFollowsTheStoredIndex) {
    // Unset is not the same as 0: without a value the set is appleStyle, while a stored 0 selects
    // verdel.
    EXPECT_EQ(Iconz::goBack().set, IconSet::appleStyle);  // unset
    awaitSync(service->setValue(u"iconSetIndex"_s, 0));
    EXPECT_EQ(Iconz::podcast().codePoint, 58027);
    EXPECT_EQ(Iconz::podcast().set, IconSet::verdel);
    awaitSync(service->setValue(u"iconSetIndex"_s, 7));
    EXPECT_EQ(Iconz::podcast().set, IconSet::material);
}

}  // namespace
