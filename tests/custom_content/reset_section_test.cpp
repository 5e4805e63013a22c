/*
 * Drives the reset settings section the way a user does: a button is clicked, the confirmation
 * dialog is found inside the window and answered, and the outcome is read from recorded step
 * names, window closes and the wipe manager's state. The fixture registers fake steps in a service
 * registry, builds a state scope on it and puts the section in a visible window, so a click
 * travels through the manager down to the fakes. Dialogs and wipes finish asynchronously, so the
 * tests wait for a condition or let the event loop settle before they assert.
 */
#include "custom_content/view/reset_section.h"
#include "common/view/dialogs/confirmation_dialog_view.h"
#include "common/view/theme/theme_controller.h"
#include "custom_content/manager/wipe_manager.h"
#include "custom_content/service/wipe_steps.h"
#include "l10n/app_localizations.h"
#include "l10n/localization_scope.h"
#include "platform/async.h"
#include "platform/service_registry.h"
#include "platform/state/state_scope.h"
#include "settings/view/settings_list_tile.h"
#include "support/wait.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// Touches no data: each override appends its name to the list, so the order in which the manager
// runs the steps can be compared as one list.
class ResetFakeSteps : public WipeSteps {
public:
    QStringList calls;
    bool failSettings = false;
    QCoro::Task<void> wipePodcasts() override {
        calls.append(u"podcasts"_s);
        co_return;
    }
    QCoro::Task<void> wipeRadio() override {
        calls.append(u"radio"_s);
        co_return;
    }
    QCoro::Task<void> wipeLocalAudio() override {
        calls.append(u"localAudio"_s);
        co_return;
    }
    QCoro::Task<void> resetPlayer() override {
        calls.append(u"player"_s);
        co_return;
    }
    QCoro::Task<void> wipeSettings() override {
        calls.append(u"settings"_s);
        // The name is already recorded at this point, so a failing step still appears in the list.
        // The failure test looks for "read-only" from this text in the dialog.
        if (failSettings) throw std::runtime_error("The preferences file is read-only.");
        co_return;
    }
    QCoro::Task<void> reclaimDiskSpace() override {
        calls.append(u"vacuum"_s);
        co_return;
    }
};

// Sum of the absolute channel differences, from 0 for equal colours to 765 for black against
// white; alpha is ignored. (250, 250, 250) against white gives 15, which passes the limit of 24
// used below.
int resetColorDistance(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
           std::abs(a.blue() - b.blue());
}

// A top-level window that counts the closes it accepts.
class ResetWindow : public QWidget {
public:
    int closes = 0;

protected:
    void closeEvent(QCloseEvent* event) override {
        ++closes;
        event->accept();
    }
};

class ResetSectionTest : public ::testing::Test {
protected:
    LocalizationScope l10n{QStringList{u"en"_s}};
    std::shared_ptr<ResetFakeSteps> steps = std::make_shared<ResetFakeSteps>();
    ServiceRegistry services;
    std::unique_ptr<StateScope> scope;
    std::unique_ptr<ResetWindow> window;
    ResetSection* section = nullptr;

    void SetUp() override {
        services.registerInstance<WipeSteps>(steps);
        scope = std::make_unique<StateScope>(services, std::vector<StateObserver*>{});
        window = std::make_unique<ResetWindow>();
        window->resize(800, 600);
        section = new ResetSection(*scope, window.get());
        window->show();
    }
    void TearDown() override {
        // The section was built with a reference to the scope, so the window goes first; the other
        // order would leave live widgets holding a destroyed scope.
        window.reset();
        scope.reset();
    }
    // Polls for up to five seconds, because the dialog may open some turns of the event loop after
    // the click. Returns null if none appears, so callers assert on it before use.
    ConfirmationDialogView* dialog() {
        ConfirmationDialogView* found = nullptr;
        (void)waitUntil(
            [&] {
                found = window->findChild<ConfirmationDialogView*>();
                return found != nullptr;
            },
            std::chrono::seconds(5));
        return found;
    }
};

TEST_F(ResetSectionTest, ExportAndResetAreTheFirstAndLastTilesOfOneGroup) {
    const auto& l10n = AppLocalizations::of();
    EXPECT_EQ(section->title(), l10n.resetAllSettings());
    struct Case {
        SettingsListTile* tile;
        ListTilePosition position;
        QString title;
        QString description;
        QWidget* trailing;
    };
    // The expected texts come from the same localizations the section uses, so this checks which
    // text sits where, not its wording. The reset tile is expected to repeat its title as its
    // description.
    for (const Case& c :
         {Case{section->exportTile(), ListTilePosition::first, l10n.exportYourData(),
               l10n.exportYourDataDescription(), section->exportButton()},
          Case{section->resetTile(), ListTilePosition::last, l10n.resetAllSettings(),
               l10n.resetAllSettings(), section->resetButton()}}) {
        ASSERT_NE(c.tile, nullptr);
        EXPECT_EQ(c.tile->position(), c.position);
        EXPECT_EQ(c.tile->title(), c.title);
        EXPECT_EQ(c.tile->description(), c.description);
        EXPECT_EQ(c.tile->trailing(), c.trailing);
        auto* icon = c.tile->findChild<QLabel*>(u"settingsListTileIcon"_s);
        ASSERT_NE(icon, nullptr);
        EXPECT_FALSE(icon->pixmap().isNull());
    }
    // The reset button is filled with the error colour, its text in the colour on it.
    QCoreApplication::processEvents();
    const ColorScheme& scheme = ThemeController::current().colorScheme;
    const QImage face = section->resetButton()->grab().toImage();
    // Histogram of the rendered pixels. The background covers more of the button than its text or
    // edges do, so the most frequent colour is taken as the fill.
    QHash<QRgb, int> counts;
    // Glyph edges are blended with the fill, so a pixel near the text colour counts, not just an
    // exact match.
    bool onErrorText = false;
    for (int x = 0; x < face.width(); ++x)
        for (int y = 0; y < face.height(); ++y) {
            ++counts[face.pixel(x, y)];
            onErrorText =
                onErrorText || resetColorDistance(face.pixelColor(x, y), scheme.onError) < 24;
        }
    const QRgb fill =
        std::max_element(counts.keyValueBegin(), counts.keyValueEnd(),
                         [](const auto& a, const auto& b) { return a.second < b.second; })
            ->first;
    EXPECT_EQ(QColor::fromRgba(fill), scheme.error);
    EXPECT_TRUE(onErrorText);
}

TEST_F(ResetSectionTest, AConfirmedResetWipesEverythingThenClosesTheWindow) {
    QTest::mouseClick(section->resetButton(), Qt::LeftButton);
    ConfirmationDialogView* view = dialog();
    ASSERT_NE(view, nullptr);
    // A click beside the dialog must not answer a full reset; only its buttons do.
    EXPECT_FALSE(view->barrierDismissible());
    // It says what goes beyond the settings, and what a backup does not keep.
    QString shown;
    for (QLabel* label : view->findChildren<QLabel*>()) shown += label->text();
    EXPECT_TRUE(shown.contains(AppLocalizations::of().resetDeletesPlaylistsAndLikes()))
        << shown.toStdString();
    view->pressConfirm();
    // The close is the end of the whole chain, so the list is compared only once it has happened.
    ASSERT_TRUE(waitUntil([this] { return window->closes == 1; }, std::chrono::seconds(5)));
    EXPECT_EQ(steps->calls, (QStringList{u"podcasts"_s, u"radio"_s, u"localAudio"_s, u"player"_s,
                                         u"settings"_s, u"vacuum"_s}));
}

TEST_F(ResetSectionTest, AFailedResetShowsItsErrorAndKeepsTheWindowOpen) {
    steps->failSettings = true;
    QTest::mouseClick(section->resetButton(), Qt::LeftButton);
    ConfirmationDialogView* view = dialog();
    ASSERT_NE(view, nullptr);
    view->pressConfirm();
    // The dialog stays open to show the error, which is why the pointer can still be used here and
    // for the OK press.
    ASSERT_TRUE(waitUntil([view] { return view->isFailed(); }, std::chrono::seconds(5)));
    EXPECT_TRUE(view->errorText().contains(u"read-only"_s)) << view->errorText().toStdString();
    view->pressOk();
    // A close that must not happen cannot be waited for, so pending events get their chance to run
    // before the zero is checked.
    settle();
    EXPECT_EQ(window->closes, 0);
    EXPECT_EQ(scope->read(wipeManagerProvider).state().status, WipeState::Status::failed);
}

TEST_F(ResetSectionTest, CancellingChangesNothing) {
    QTest::mouseClick(section->resetButton(), Qt::LeftButton);
    ConfirmationDialogView* view = dialog();
    ASSERT_NE(view, nullptr);
    view->pressCancel();
    settle();
    EXPECT_TRUE(steps->calls.isEmpty());
    EXPECT_EQ(window->closes, 0);
}

TEST_F(ResetSectionTest, RemoveAllWipesOnlyItsKindAfterItsOwnConfirmation) {
    struct Case {
        WipeType type;
        QString kind;
        bool dismissible;
    };
    for (const Case& c : {Case{WipeType::podcasts, u"podcasts"_s, true},
                          Case{WipeType::radio, u"radio"_s, false}}) {
        steps->calls.clear();
        // Started without waiting, because the task needs an answer from the dialog; blocking on
        // it here would keep the test from ever pressing the button.
        detachLogged(ResetSection::confirmRemoveAll(section, *scope, c.type), u"test"_s);
        // Takes whichever dialog the window holds, so each round ends by waiting for the old one
        // to go; otherwise the radio round could find the podcast dialog.
        ConfirmationDialogView* view = dialog();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->barrierDismissible(), c.dismissible);
        view->pressConfirm();
        // Two calls make a complete run for one kind: its own step, then the vacuum.
        ASSERT_TRUE(waitUntil([&] { return steps->calls.size() == 2; }, std::chrono::seconds(5)));
        EXPECT_EQ(steps->calls, (QStringList{c.kind, u"vacuum"_s}));
        (void)waitUntil([this] { return window->findChild<ConfirmationDialogView*>() == nullptr; },
                        std::chrono::seconds(2));
    }
    // Unlike the full reset, removing one kind leaves the window open.
    EXPECT_EQ(window->closes, 0);
}

}  // namespace
