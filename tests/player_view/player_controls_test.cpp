/*
 * Drives the player's control widgets against a real service on a fake engine. A test plays a
 * queue or emits an engine signal, calls settle() so that the views can follow, and reads glyphs,
 * colours and tooltips from the widgets. In the other direction it clicks a widget and reads the
 * strings the engine recorded in `calls` and `opened`. That log keeps growing through a test, so
 * it is cleared before an exact comparison. The pause timer tests add a replaceable present time
 * and a clock they move by hand.
 */
#include "common/view/build_context_x.h"
#include "common/view/theme/theme_controller.h"
#include "common/view/theme/theme_data_x.h"
#include "platform/service_registry.h"
#include "player/manager/pause_timer_manager.h"
#include "player/view/pause_timer_dialog.h"
#include "player/view/play_button.h"
#include "player/view/playback_rate_button.h"
#include "player/view/player_main_controls.h"
#include "player/view/player_pause_timer_button.h"
#include "player/view/playlist_mode_button.h"
#include "player/view/seek_button.h"
#include "player/view/shuffle_button.h"
#include "player/view/stop_button.h"
#include "player/view/volume_slider.h"
#include "player/view/volume_slider_popup.h"
#include "player_view_fixture.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimeEdit>
#include <QTimeZone>
#include <QTimer>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// A short name for each control of the transport row, for table comparisons.
QString nameOf(QWidget* w) {
    if (qobject_cast<ShuffleButton*>(w)) return u"shuffle"_s;
    if (qobject_cast<PlaylistModeButton*>(w)) return u"repeat"_s;
    if (qobject_cast<PlayButton*>(w)) return u"play"_s;
    if (auto* s = qobject_cast<SeekButton*>(w)) return s->forward() ? u"+30"_s : u"-10"_s;
    // A plain icon button is told apart by its glyph alone. If no glyph matches, the block returns
    // nothing and control falls through to the object name.
    if (auto* b = qobject_cast<PlayerIconButton*>(w)) {
        if (b->glyph() == Iconz::skipBackward()) return u"back"_s;
        // The disabled state is part of the name, so a table can tell the two apart, and a search
        // for "next" does not find a disabled button.
        if (b->glyph() == Iconz::skipForward()) return b->isEnabled() ? u"next"_s : u"next(off)"_s;
        if (b->glyph() == Iconz::refresh()) return u"live"_s;
    }
    // This serves widgets that come from a slot, such as "nextStation". A widget without an object
    // name yields an empty string.
    return w->objectName();
}

QStringList namesOf(const PlayerMainControls& row) {
    QStringList out;
    for (QWidget* w : row.controls()) out << nameOf(w);
    return out;
}

// Returns the first control with that name, or null if the row holds none at this moment. The
// result is also null when the control is found but is not a PlayerIconButton, as with the plain
// widget of the station slot.
PlayerIconButton* findByName(const PlayerMainControls& row, const QString& name) {
    for (QWidget* w : row.controls())
        if (nameOf(w) == name) return qobject_cast<PlayerIconButton*>(w);
    return nullptr;
}

class PlayerControlsTest : public PlayerViewTest {};

// One row lives through all the cases, so each case also checks the change from the layout before
// it, for example from two local titles to a single station.
TEST_F(PlayerControlsTest, TheTransportRowFollowsTheAudioTypeAndTheQueue) {
    // The station cases expect this widget at the end of their row. The object name is what
    // nameOf() reports for it, and the parent passed in owns it.
    viewSlots->nextStationButton = [](const QColor&, bool, QWidget* parent) {
        auto* w = new QWidget(parent);
        w->setObjectName(u"nextStation"_s);
        return w;
    };
    // With nothing played yet there is no audio type to follow, and the play button stands alone.
    PlayerMainControls row(*scope, true, std::nullopt, std::nullopt, true);
    EXPECT_EQ(namesOf(row), QStringList{u"play"_s});

    struct Case {
        QList<Audio> queue;
        QStringList controls;
    };
    // A single title keeps its "next" button but disabled, while a single station or episode has
    // neither "back" nor "next". A second entry adds both for stations and episodes, and enables
    // "next" for local titles.
    const Case cases[] = {
        {{localAudio(u"a"_s)}, {u"shuffle"_s, u"back"_s, u"play"_s, u"next(off)"_s, u"repeat"_s}},
        {{localAudio(u"a"_s), localAudio(u"b"_s)},
         {u"shuffle"_s, u"back"_s, u"play"_s, u"next"_s, u"repeat"_s}},
        {{stationAudio(u"s"_s)}, {u"live"_s, u"play"_s, u"nextStation"_s}},
        {{stationAudio(u"s"_s), stationAudio(u"t"_s)},
         {u"live"_s, u"back"_s, u"play"_s, u"next"_s, u"nextStation"_s}},
        {{episodeAudio(u"e"_s)}, {u"-10"_s, u"play"_s, u"+30"_s}},
        {{episodeAudio(u"e"_s), episodeAudio(u"f"_s)},
         {u"-10"_s, u"back"_s, u"play"_s, u"next"_s, u"+30"_s}},
    };
    int n = 0;
    for (const auto& c : cases) {
        // The counter names the queues q0 to q5, so no two cases play under the same name.
        play(c.queue, u"q"_s + QString::number(n++));
        EXPECT_EQ(namesOf(row), c.controls);
    }
}

// The play button is the only control here because nothing is playing, so front() is enough to
// reach it.
TEST_F(PlayerControlsTest, ColoursOfTheRowAndTheRoundPlayButton) {
    PlayerMainControls wide(*scope, true, std::nullopt, std::nullopt, true);
    const ThemeData& theme = ThemeController::current();
    EXPECT_EQ(wide.rowIconColor(), theme.colorScheme.onSurface);
    EXPECT_EQ(wide.playColor(), QColor(Qt::white));  // light theme: white on a black circle
    auto* round = qobject_cast<PlayButton*>(wide.controls().front());
    ASSERT_NE(round, nullptr);
    EXPECT_EQ(round->width(), 46);
    setBool(u"useVerdelTheme"_s, true);
    // The button is fetched from the row again instead of through `round`, so the check does not
    // depend on the old widget surviving the change of setting.
    EXPECT_EQ(qobject_cast<PlayButton*>(wide.controls().front())->width(), 44);

    // A row built with false as its second argument is disabled: its icons take the theme's
    // disabled colour and its buttons accept no press.
    PlayerMainControls off(*scope, false);
    EXPECT_EQ(off.rowIconColor(), theme.disabledColor);
    EXPECT_FALSE(off.controls().front()->isEnabled());
    // A colour passed in is used for the play button as it is.
    PlayerMainControls white(*scope, true, QColor(Qt::white));
    EXPECT_EQ(white.playColor(), QColor(Qt::white));
}

// Follows each press from the widget through the service to the engine's log, and the resulting
// state back to the widget.
TEST_F(PlayerControlsTest, EachPressReachesThePlayer) {
    PlayerMainControls row(*scope, true);
    play({localAudio(u"a"_s), localAudio(u"b"_s)});
    // The playing state reaches the service as an engine signal. The test emits it by hand here,
    // and again after the pause, to set the state each press starts from.
    Q_EMIT engine->playingChanged(true);
    settle();

    auto* playButton = qobject_cast<PlayButton*>(findByName(row, u"play"_s));
    ASSERT_NE(playButton, nullptr);
    EXPECT_EQ(playButton->glyph(), Iconz::pause());
    EXPECT_EQ(playButton->toolTip(), u"Pause"_s);
    // Cleared so that the exact comparison below sees only what this click causes: one "pause" and
    // nothing else.
    engine->calls.clear();
    playButton->click();
    EXPECT_EQ(engine->calls, QStringList{u"pause"_s});
    Q_EMIT engine->playingChanged(false);
    settle();
    EXPECT_EQ(playButton->glyph(), Iconz::playFilled());
    playButton->click();
    // The log still holds the earlier "pause", so only its last entry is compared.
    EXPECT_EQ(engine->calls.last(), u"playOrPause"_s);

    findByName(row, u"next"_s)->click();
    settle();
    // The engine must get the second title's file and the service must report that title as
    // current; either one alone would leave sound and display apart.
    EXPECT_EQ(engine->opened.last(), u"file:///music/b.mp3"_s);
    EXPECT_EQ(service->audio()->title(), u"b"_s);

    findByName(row, u"shuffle"_s)->click();
    settle();
    EXPECT_TRUE(service->shuffle());
    // The control is looked up anew after the state change, so the check reads the button the row
    // holds now.
    EXPECT_TRUE(findByName(row, u"shuffle"_s)->isSelected());
    EXPECT_EQ(findByName(row, u"shuffle"_s)->glyphColor(),
              ThemeDataX::contrastyPrimary(ThemeController::current()));

    auto* repeat = findByName(row, u"repeat"_s);
    // The list starts with the tooltip before the first click and gains one per click. Three
    // clicks therefore give four entries, the last equal to the first: a full round back to
    // RepeatMode::none.
    QStringList tips{repeat->toolTip()};
    for (int i = 0; i < 3; ++i) {
        repeat->click();
        settle();
        tips << repeat->toolTip();
    }
    EXPECT_EQ(tips, (QStringList{u"Repeat Off"_s, u"Repeat All"_s, u"Repeat"_s, u"Repeat Off"_s}));
    EXPECT_EQ(service->playlistMode(), RepeatMode::none);

    auto& fullWindow = scope->read(fullWindowModeManagerProvider);
    // Full window mode is switched on first so that the test can see the stop button switch it
    // off. The same press must also stop the engine and leave the service without a current audio.
    fullWindow.setFullWindowMode(true);
    StopButton stop(*scope, true);
    EXPECT_EQ(stop.toolTip(), u"Stop"_s);
    stop.click();
    settle();
    EXPECT_FALSE(fullWindow.state());
    EXPECT_TRUE(engine->calls.contains(u"stop"_s));
    EXPECT_FALSE(service->audio().has_value());
}

TEST_F(PlayerControlsTest, SeekButtonsMoveByWholeSecondsAndShowTheirNumberOnlyInTheDesktopSet) {
    play({episodeAudio(u"e"_s)});
    // 25.9 s is cut to 25 s before the step is applied. Back gives 25 - 10 = 15 s and forward
    // gives 25 + 30 = 55 s, in microseconds in the log. The forward step also starts from 25
    // because a position changes only when the engine reports one, and none is reported between
    // the clicks.
    Q_EMIT engine->positionChanged(25'900'000us);
    settle();
    SeekButton back(*scope, true, false, Qt::black), forward(*scope, true, true, Qt::black);
    EXPECT_TRUE(back.toolTip().isEmpty());
    engine->calls.clear();
    back.click();
    forward.click();
    settle();
    EXPECT_EQ(engine->callsStartingWith(u"seek:"_s),
              (QStringList{u"seek:15000000"_s, u"seek:55000000"_s}));

    // The same two buttons answer differently after each registration, so the overlay text depends
    // on the icon set index at the time of the call. Index 0 shows the numbers and index 2 shows
    // none.
    ServiceRegistry::instance().registerInstance(
        std::make_shared<Iconz::IndexSource>([] { return std::optional<int>(0); }));
    EXPECT_EQ(back.overlayText(), u"10"_s);
    EXPECT_EQ(forward.overlayText(), u"30"_s);
    ServiceRegistry::instance().registerInstance(
        std::make_shared<Iconz::IndexSource>([] { return std::optional<int>(2); }));
    EXPECT_TRUE(forward.overlayText().isEmpty());
}

TEST_F(PlayerControlsTest, SkipToLiveReopensASingleStation) {
    PlayerMainControls row(*scope, true);
    play({stationAudio(u"s"_s)});
    // Playing the station has already opened it, so the test counts from here: the press must add
    // exactly one open, of the same address.
    const int opens = engine->opened.size();
    findByName(row, u"live"_s)->click();
    settle();
    EXPECT_EQ(engine->opened.size(), opens + 1);
    EXPECT_EQ(engine->opened.last(), u"http://radio.test/s"_s);
}

// The cases run on one button in table order, and the checks after the loop build on the rate the
// last case leaves behind.
TEST_F(PlayerControlsTest, RateButtonGlyphColourTooltipAndMenu) {
    PlaybackRateButton button(*scope);
    const auto& scheme = ThemeController::current().colorScheme;
    struct Case {
        double rate;
        IconData glyph;
        QColor color;
        QString tip;
    };
    // Glyph and colour follow separate rules. The glyph stays low up to 1.25, is middle at 1.5 and
    // high at 2.0. The neutral colour belongs to 1.0, so 0.75 and 1.25 have the low glyph but the
    // primary colour.
    const Case cases[] = {
        {1.0, Iconz::levelLow(), scheme.onSurface, u"x1.0"_s},
        {1.25, Iconz::levelLow(), scheme.primary, u"x1.25"_s},
        {0.75, Iconz::levelLow(), scheme.primary, u"x0.75"_s},
        {1.5, Iconz::levelMiddle(), scheme.primary, u"x1.5"_s},
        {2.0, Iconz::levelHigh(), scheme.primary, u"x2.0"_s},
    };
    play({episodeAudio(u"e"_s)});
    for (const auto& c : cases) {
        awaitSync(service->setRate(c.rate));
        settle();
        EXPECT_EQ(button.glyph(), c.glyph) << c.rate;
        EXPECT_EQ(button.iconColor(), c.color) << c.rate;
        EXPECT_EQ(button.toolTip(), c.tip);
    }
    QStringList items;
    for (QAction* a : button.rateMenu()->actions()) items << a->text();
    EXPECT_EQ(items,
              (QStringList{u"x0.75"_s, u"x1.0"_s, u"x1.25"_s, u"x1.5"_s, u"x1.75"_s, u"x2.0"_s}));
    // The loop ended at 2.0, the last entry of the menu, so that entry must carry the check mark.
    EXPECT_TRUE(button.rateMenu()->actions().last()->isChecked());
    engine->calls.clear();
    // Counted from zero, action 2 is x1.25, and its rate must arrive at the engine exactly once.
    button.rateMenu()->actions().at(2)->trigger();
    settle();
    EXPECT_EQ(engine->callsStartingWith(u"rate:"_s), QStringList{u"rate:1.25"_s});
    // The rate is now 1.25, which would give the primary colour; a colour handed to the
    // constructor takes precedence over it.
    EXPECT_EQ(PlaybackRateButton(*scope, QColor(Qt::red)).iconColor(), QColor(Qt::red));
}

TEST_F(PlayerControlsTest, VolumeGlyphsAndTheSlider) {
    struct Case {
        std::optional<double> volume;
        IconData glyph;
    };
    // The values sit on both sides of each limit: zero and below are muted, 20 is still low and
    // 20.5 medium, 50 is still medium and 51 high. An unknown volume shows the high glyph, not the
    // muted one.
    const Case cases[] = {
        {std::nullopt, Iconz::speakerHighFilled()}, {0, Iconz::speakerMutedFilled()},
        {-1, Iconz::speakerMutedFilled()},          {20, Iconz::speakerLowFilled()},
        {20.5, Iconz::speakerMediumFilled()},       {50, Iconz::speakerMediumFilled()},
        {51, Iconz::speakerHighFilled()},           {100, Iconz::speakerHighFilled()},
    };
    for (const auto& c : cases) EXPECT_EQ(VolumeSliderPopup::glyphFor(c.volume), c.glyph);

    VolumeSliderPopup popup(*scope);
    EXPECT_EQ(popup.toolTip(), u"Volume"_s);
    // The engine has reported no volume yet, and the slider starts at its full value.
    EXPECT_EQ(popup.slider()->value(), 100);
    engine->calls.clear();
    // Setting the value from code takes the same path as dragging the thumb, so it must reach the
    // engine once.
    popup.slider()->setValue(30);
    settle();
    EXPECT_EQ(engine->callsStartingWith(u"volume:"_s), QStringList{u"volume:30"_s});
    EXPECT_EQ(popup.glyph(), Iconz::speakerMediumFilled());
    // A change from the player moves the thumb without setting the volume again.
    Q_EMIT engine->volumeChanged(10);
    settle();
    EXPECT_EQ(popup.slider()->value(), 10);
    // The log was not cleared, so the one entry is the "volume:30" from above. A second entry
    // would mean that the slider sends reported changes back to the engine.
    EXPECT_EQ(engine->callsStartingWith(u"volume:"_s).size(), 1);
    EXPECT_EQ(popup.glyph(), Iconz::speakerLowFilled());
}

// The menu is centred on the button and goes above it if it fits there, otherwise below, and is
// then moved inside the window. In the low window, reaching from 100 to 250, above would start at
// 150 - 200 = -50 and below would end at 180 + 200 = 380, so it starts at the window's top, 100.
TEST_F(PlayerControlsTest, TheVolumeMenuOpensInsideTheWindow) {
    // Global rectangles: a window, and the menu's place for a button in it.
    const QRect window(100, 100, 900, 700);
    const QSize menu(60, 200);
    struct Case {
        const char* where;
        QRect button;
        QPoint menu;
    };
    // The first case gives x = 500 + 15 - 30 = 485 and y = 760 - 200 = 560. In the corner x would
    // be 960, but the window ends at 1000, so it becomes 1000 - 60 = 940. At the top, 110 - 200
    // lies above the window, so y is 110 + 30 = 140. At the left edge x would be 85 and is raised
    // to 100.
    const Case cases[] = {
        {"bottom bar: above, centred", {500, 760, 30, 30}, {485, 560}},
        {"bottom right corner: kept inside", {980, 760, 20, 30}, {940, 560}},
        {"top controls: below", {500, 110, 30, 30}, {485, 140}},
        {"left edge", {100, 400, 30, 30}, {100, 200}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VolumeSliderPopup::menuPosition(c.button, menu, window), c.menu) << c.where;
    // A window too low for the menu either way: as far inside as it goes, from its top.
    EXPECT_EQ(VolumeSliderPopup::menuPosition({500, 150, 30, 30}, menu, {100, 100, 900, 150}),
              QPoint(485, 100));

    // The real menu, from a button at the bottom of a window that the screen has room below.
    QWidget frame;
    frame.setGeometry(40, 40, 500, 260);
    auto* popup = new VolumeSliderPopup(*scope, std::nullopt, &frame);
    popup->move(240, 225);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    QRect opened;
    // Queued before showMenu() because `opened` is read directly after that call, so this must run
    // while the call is in progress. It records the geometry while the menu is open and then
    // closes it.
    QTimer::singleShot(0, popup, [&] {
        opened = popup->volumeMenu()->geometry();
        // On a display, a picture of the window with the open menu for whoever looks.
        const QString out = qEnvironmentVariable("TAVELUNE_SCREENSHOT_DIR");
        // The picture is taken only if the variable names a directory and the platform is xcb;
        // other runs skip it and still check the geometry.
        if (!out.isEmpty() && QGuiApplication::platformName() == u"xcb"_s) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(popup->volumeMenu()));
            QDir().mkpath(out);
            // Covers the window and the menu together with a margin of 20 pixels on each side.
            const QRect area = frame.frameGeometry().united(opened).adjusted(-20, -20, 20, 20);
            // Window id 0 grabs from the screen itself, so the menu, a window of its own, appears
            // in the picture together with the frame.
            frame.screen()
                ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
                .save(out + u"/volume-menu.png"_s);
        }
        popup->volumeMenu()->close();
    });
    popup->showMenu();
    // Starts at the global position of the client area and has its size, so a menu overlapping the
    // title bar would count as outside.
    const QRect inside(frame.mapToGlobal(QPoint()), frame.size());
    EXPECT_TRUE(inside.contains(opened))
        << opened.x() << "," << opened.y() << " " << opened.width() << "x" << opened.height();
    // Being inside the window is not enough: the menu must also end no lower than the button's top
    // edge.
    EXPECT_LE(opened.bottom(), popup->mapToGlobal(QPoint()).y());
}

// Adds a visible window for the dialog and its toasts, and a present time that each test can set.
class PauseTimerTest : public PlayerControlsTest {
protected:
    void SetUp() override {
        PlayerControlsTest::SetUp();
        window.resize(900, 700);
        window.show();
        // The function reads the member on each call, so a test may change `now` before it opens
        // the dialog. It captures the fixture and is valid only as long as the fixture lives.
        ServiceRegistry::instance().registerInstance(
            std::make_shared<PauseTimerDialog::Now>(PauseTimerDialog::Now{[this] { return now; }}));
    }
    // The modal task is detached and not awaited, so the test goes on while the dialog is open and
    // can press its buttons.
    PauseTimerDialog* open() {
        auto* dialog = new PauseTimerDialog(*scope);
        detachLogged(showModal(dialog, &window), u"test"_s);
        settle();
        return dialog;
    }
    QWidget window;
    // An evening before the change to summer time in Berlin. The 20 seconds matter too, because
    // the expected remaining time is counted from them.
    QDateTime now{QDate(2026, 3, 28), QTime(23, 0, 20), QTimeZone("Europe/Berlin")};
};

TEST_F(PauseTimerTest, OkSetsTheTimerToTheNextOccurrenceAndSaysWhen) {
    PlayerPauseTimerButton button(*scope);
    EXPECT_EQ(button.glyph(), Iconz::sleep());
    EXPECT_EQ(button.toolTip(), u"Schedule a time to stop playback"_s);
    auto* dialog = open();
    // The dialog starts at the present minute, with the seconds dropped.
    EXPECT_EQ(dialog->chosenTime(), QTime(23, 0));
    // The dialog says what it is for, above the time field.
    auto* title = dialog->findChild<QLabel*>(u"pauseTimerTitle"_s);
    auto* description = dialog->findChild<QLabel*>(u"pauseTimerDescription"_s);
    ASSERT_TRUE(title && description);
    EXPECT_EQ(title->text(), u"Schedule a time to stop playback"_s);
    EXPECT_EQ(description->text(), u"Playback pauses at this time of day."_s);
    EXPECT_LT(description->geometry().bottom(), dialog->timeEdit()->geometry().top());
    // The clocks go forward in this night: 8 hours, not 9, to 08:00.
    dialog->timeEdit()->setTime(QTime(8, 0));
    dialog->okButton()->click();
    settle();
    EXPECT_TRUE(player.pauseTimer->isRunning());
    EXPECT_TRUE(button.isSelected());
    EXPECT_EQ(button.glyph(), Iconz::sleepFilled());
    const auto toasts = BuildContextX::toasts(&window);
    ASSERT_EQ(toasts.size(), 1);
    auto* label = qobject_cast<QLabel*>(toasts.front()->content());
    ASSERT_NE(label, nullptr);
    // By the clock face, 23:00:20 to 08:00 is 8:59:40. The hour from 02:00 to 03:00 does not exist
    // in this night, which leaves 7:59:40.
    EXPECT_TRUE(label->text().startsWith(u"Playback will stop in: 07:59:40 ("_s))
        << label->text().toStdString();
    // Firing pauses the player with the timer's message.
    QStringList messages;
    // Error messages are left out, so the comparison below holds only the timer's own text.
    QObject::connect(service.get(), &PlayerService::message, [&](const PlayerMessage& m) {
        if (!m.isError()) messages << m.text;
    });
    engine->calls.clear();
    // Eight hours are 20 seconds more than the 7:59:40 the timer was set for, so it must have
    // fired.
    clock.advance(std::chrono::hours(8));
    settle();
    EXPECT_TRUE(engine->calls.contains(u"pause"_s));
    EXPECT_EQ(messages, QStringList{u"Playback was paused by timer"_s});
    EXPECT_FALSE(button.isSelected());
}

TEST_F(PauseTimerTest, CancelStopsARunningTimerWithTheTimeUnchanged) {
    // The timer is started through its manager, so the dialog opens with one already running and
    // Cancel has something to stop.
    scope->read(pauseTimerManagerProvider).setTimer(std::chrono::minutes(30), u"x"_s);
    ASSERT_TRUE(player.pauseTimer->isRunning());
    auto* dialog = open();
    // The QPointer turns null if closing deletes the dialog, so the last check does not touch a
    // dead widget.
    const QPointer<QWidget> shown(dialog);
    dialog->cancelButton()->click();
    settle();
    EXPECT_FALSE(player.pauseTimer->isRunning());
    // Closed: gone, or at least no longer on a route that can pop.
    EXPECT_TRUE(!shown || !BuildContextX::canPop(shown));
}

TEST_F(PauseTimerTest, ThePresentMinuteLiesADayAhead) {
    // The dialog offers 10:00, which passed 30 seconds ago. OK without a change therefore means
    // 10:00 tomorrow: 24 hours less 30 seconds, or 23:59:30.
    now = QDateTime(QDate(2026, 6, 10), QTime(10, 0, 30), QTimeZone("Europe/Berlin"));
    auto* dialog = open();
    dialog->okButton()->click();
    settle();
    const auto toasts = BuildContextX::toasts(&window);
    ASSERT_EQ(toasts.size(), 1);
    EXPECT_TRUE(qobject_cast<QLabel*>(toasts.front()->content())
                    ->text()
                    .startsWith(u"Playback will stop in: 23:59:30"_s));
}

}  // namespace
