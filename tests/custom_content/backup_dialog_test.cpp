/*
 * Clicks through the backup dialog with its three exports replaced by functions that a test can
 * swap at will. The fixture puts real settings over a preferences file in a temporary folder,
 * registers them with a fixed package version and opens the dialog on a state scope made from that
 * registry. A click on an export button runs the answer for its audio type, and the outcome is
 * read from that section's tick, open state and error label. Confirming the dialog is judged by
 * the setting it stores.
 */
#include "custom_content/view/backup_dialog.h"
#include "custom_content/manager/backup_manager.h"
#include "l10n/localization_scope.h"
#include "platform/async.h"
#include "platform/completer.h"
#include "platform/plugins/package_info_plugin.h"
#include "platform/service_registry.h"
#include "platform/state/state_scope.h"
#include "settings/service/in_memory_secure_store.h"
#include "settings/service/preferences_store.h"
#include "settings/service/settings_service.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

const AudioType backupKinds[] = {AudioType::local, AudioType::radio, AudioType::podcast};

class BackupDialogTest : public ::testing::Test {
protected:
    LocalizationScope l10n{QStringList{u"en"_s}};
    QTemporaryDir tmp;
    std::shared_ptr<SettingsService> settings;
    ServiceRegistry services;
    // Built from services and reset in TearDown, before the registry it was given is destroyed.
    std::unique_ptr<StateScope> scope;
    // What each export answers: saved, cancelled, or a failure.
    std::map<AudioType, std::function<bool()>> answers;

    void SetUp() override {
        auto store = awaitSync(PreferencesStore::load(tmp.filePath(u"preferences.json"_s)));
        settings =
            awaitSync(SettingsService::create(store, std::make_shared<InMemorySecureStore>()));
        services.registerInstance(settings);
        services.registerInstance(std::make_shared<PackageInfo>(
            PackageInfo{u"Tavelune"_s, u"tavelune"_s, u"2.0.0"_s, u"1"_s}));
        scope = std::make_unique<StateScope>(services, std::vector<StateObserver*>{});
        for (AudioType t : backupKinds) answers[t] = [] { return true; };
    }
    void TearDown() override { scope.reset(); }

    BackupDialog::Exports exports() {
        auto answer = [this](AudioType t) {
            // The answer is looked up when the export runs, so a test can replace it after the
            // dialog is open. The coroutine reads its captures from the closure, which must
            // therefore outlive the task; an answer that throws makes the task fail with that
            // exception.
            return [this, t]() -> QCoro::Task<bool> { co_return answers[t](); };
        };
        return BackupDialog::Exports{answer(AudioType::local), answer(AudioType::radio),
                                     answer(AudioType::podcast)};
    }
    std::unique_ptr<BackupDialog> open() {
        auto dialog = std::make_unique<BackupDialog>(*scope, exports());
        dialog->show();
        return dialog;
    }
    void press(BackupDialog& dialog, AudioType t) {
        QTest::mouseClick(dialog.exportButton(t), Qt::LeftButton);
        QCoreApplication::processEvents();
    }
};

TEST_F(BackupDialogTest, OpensClearEachTimeAndAnExportClosesItsSection) {
    {
        auto dialog = open();
        for (AudioType t : backupKinds) {
            EXPECT_FALSE(dialog->tick(t)->isChecked());
            EXPECT_TRUE(dialog->isOpen(t));
        }
        press(*dialog, AudioType::radio);
        EXPECT_TRUE(dialog->tick(AudioType::radio)->isChecked());
        EXPECT_FALSE(dialog->isOpen(AudioType::radio));
        EXPECT_TRUE(dialog->isOpen(AudioType::local));
    }
    // The first dialog is gone by now. Events still queued run before a second one opens on the
    // same scope, where a tick kept from the first would show.
    QCoreApplication::processEvents();
    auto again = open();
    for (AudioType t : backupKinds) {
        EXPECT_FALSE(again->tick(t)->isChecked());
        EXPECT_TRUE(again->isOpen(t));
    }
}

TEST_F(BackupDialogTest, ACancelledExportClearsItsTickAndAFailureShowsItsText) {
    auto dialog = open();
    // Ticking by hand closes the section without an export, so the cancelled export has something
    // to undo.
    dialog->tick(AudioType::podcast)->click();
    EXPECT_FALSE(dialog->isOpen(AudioType::podcast));
    answers[AudioType::podcast] = [] { return false; };
    press(*dialog, AudioType::podcast);
    EXPECT_FALSE(dialog->tick(AudioType::podcast)->isChecked());
    EXPECT_TRUE(dialog->isOpen(AudioType::podcast));
    EXPECT_TRUE(dialog->error(AudioType::podcast)->isHidden());

    answers[AudioType::local] = []() -> bool { throw std::runtime_error("Disk full"); };
    press(*dialog, AudioType::local);
    EXPECT_FALSE(dialog->tick(AudioType::local)->isChecked());
    EXPECT_TRUE(dialog->isOpen(AudioType::local));
    EXPECT_FALSE(dialog->error(AudioType::local)->isHidden());
    EXPECT_EQ(dialog->error(AudioType::local)->text(), u"Disk full"_s);
    EXPECT_TRUE(dialog->exportButton(AudioType::local)->isEnabled());

    // A later success clears the message.
    answers[AudioType::local] = [] { return true; };
    press(*dialog, AudioType::local);
    EXPECT_TRUE(dialog->error(AudioType::local)->isHidden());
}

TEST_F(BackupDialogTest, OkStoresTheBackupOnlyWithEveryExportSaved) {
    // The key carries the version registered in SetUp, so the two must change together.
    const QString key = u"backupSaved_2.0.0"_s;
    auto dialog = open();
    press(*dialog, AudioType::local);
    press(*dialog, AudioType::radio);
    // Two of three exports are saved here: confirming leaves the key absent rather than storing
    // false.
    awaitSync(dialog->confirm());
    EXPECT_FALSE(settings->getBool(key).has_value());
    press(*dialog, AudioType::podcast);
    awaitSync(dialog->confirm());
    EXPECT_EQ(settings->getBool(key), true);
}

}  // namespace
