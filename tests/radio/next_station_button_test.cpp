/*
 * Presses the next station button and follows the search to what plays, what the queue is called
 * and which toasts appear. A test sets the directory's answer first, then plays something and
 * makes a button; press waits until the button is usable, which needs the connection. The answers
 * are delayed on purpose, so that a test can look at the button or choose other audio while the
 * search is running. The queue's name serves as evidence of who last started playback.
 */
#include "radio/radio_scope_test_util.h"

#include "common/view/build_context_x.h"
#include "l10n/localization_scope.h"
#include "platform/clock.h"
#include "player/fake_player_engine.h"
#include "player/player_fakes.h"
#include "player/player_parts.h"
#include "player/player_test_audios.h"
#include "radio/view/next_station_button.h"
#include "support/wait.h"

#include <QLabel>

namespace {

// The button over a real player on the fake engine and the directory on loopback servers.
class NextStationButtonTest : public RadioScopeTest {
protected:
    void SetUp() override {
        RadioScopeTest::SetUp();
        // The host has to be served before start, and the player is registered before a test makes
        // its first button.
        serveHosts({u"de1.directory.test"_s});
        start();
        player = PlayerParts::make(engine, playerDao, &clock);
        awaitSync(player.service->init());
        player.registerAll();
        window = std::make_unique<QWidget>();
        window->resize(400, 300);
    }
    void TearDown() override {
        // The window owns the buttons, which were given the scope by reference, so it goes before
        // the base class takes the rest down.
        window.reset();
        RadioScopeTest::TearDown();
    }

    // The directory answers every search with `stations`, after `delay`.
    void answer(const QList<QJsonObject>& stations, std::chrono::milliseconds delay = 300ms) {
        // The body is built once and captured by value, because the handler runs long after this
        // call. A later answer replaces the earlier one.
        host(0).setFallback([body = radioStations(stations), delay](const LoopbackRequest&) {
            auto response = LoopbackResponse::json(body);
            response.delay = delay;
            return response;
        });
    }
    // Plays a queue of one. The default name q lets a test see whether the search replaced the
    // queue.
    void play(const Audio& audio, const QString& queue = u"q"_s) {
        awaitSync(player.service->play({audio}, queue));
        settle();
    }
    // The window is the parent and deletes the button; a test that loops deletes it earlier, which
    // takes it off the window.
    NextStationButton* makeButton(bool active = true) {
        auto* button = new NextStationButton(*scope, Qt::white, active, window.get());
        window->show();
        return button;
    }
    // Waits for the connection, presses, and lets the search begin.
    void press(NextStationButton* button) {
        // A failed assertion here leaves the helper alone and not the test, so callers go on and
        // check the end of the search themselves.
        ASSERT_TRUE(waitUntil([button] { return button->isEnabled(); }, std::chrono::seconds(10)));
        QTest::mouseClick(button, Qt::LeftButton);
        settle();
    }
    // The button is disabled while a search loads, so being enabled again marks its end, provided
    // audio is still playing.
    bool searchEnds(NextStationButton* button) {
        return waitUntil([button] { return button->isEnabled(); }, std::chrono::seconds(10));
    }
    // Texts of the toasts now on the window; an empty list also means that none is showing.
    QStringList toastTexts() {
        QStringList out;
        for (Toast* t : BuildContextX::toasts(window.get()))
            for (QLabel* l : t->findChildren<QLabel*>()) out << l->text();
        return out;
    }
    QString current() {
        return player.service->audio() ? player.service->audio()->title().value_or(QString())
                                       : QString();
    }

    // Fixes the language, since tests compare the English tooltip and toast text.
    LocalizationScope l10n{QStringList{u"en"_s}};
    // Handed to the player as a pointer and therefore declared before it, so that it is destroyed
    // after it.
    ManualClock clock;
    std::shared_ptr<FakePlayerEngine> engine = std::make_shared<FakePlayerEngine>();
    std::shared_ptr<FakePlayerDao> playerDao = std::make_shared<FakePlayerDao>();
    PlayerParts player;
    std::unique_ptr<QWidget> window;
};

TEST_F(NextStationButtonTest, IsUsableOnlyWhenActiveWithAnAudioAndNoSearchRunning) {
    answer({radioStation(u"next"_s, u"rock"_s)});
    auto* idle = makeButton();
    // Stays disabled even once audio plays, unlike the first button.
    auto* inactive = makeButton(false);
    settle();
    EXPECT_FALSE(idle->isEnabled());  // nothing plays
    EXPECT_EQ(idle->toolTip(), u"Search similar station"_s);

    play(radioAudio(u"self"_s, u"rock"_s));
    EXPECT_FALSE(inactive->isEnabled());
    press(idle);
    // Holds because the answer takes 300 ms, far longer than press needs to return.
    EXPECT_FALSE(idle->isEnabled());  // the search is loading
    EXPECT_TRUE(searchEnds(idle));
}

TEST_F(NextStationButtonTest, PlaysADifferentStationAsAQueueNamedByItsUuid) {
    answer({radioStation(u"next"_s, u"rock"_s)});
    play(radioAudio(u"self"_s, u"rock"_s));
    auto* button = makeButton();
    press(button);
    ASSERT_TRUE(searchEnds(button));
    // The search can end before the new station plays, so this is a second wait.
    ASSERT_TRUE(
        waitUntil([this] { return current() == u"Station next"_s; }, std::chrono::seconds(5)));
    EXPECT_EQ(player.service->queue().name(), u"next"_s);
    EXPECT_EQ(player.service->queue().audios().size(), 1);
    EXPECT_TRUE(toastTexts().isEmpty());
}

TEST_F(NextStationButtonTest, TheSameStationOrNoneIsNothingFound) {
    // The first answer offers just the station that is playing, the second is empty; both must end
    // in the same toast.
    const QList<QList<QJsonObject>> answers = {{radioStation(u"self"_s, u"rock"_s)}, {}};
    for (const auto& stations : answers) {
        SCOPED_TRACE(stations.size());
        answer(stations);
        play(radioAudio(u"self"_s, u"rock"_s));
        auto* button = makeButton();
        press(button);
        ASSERT_TRUE(searchEnds(button));
        ASSERT_TRUE(waitUntil([this] { return !toastTexts().isEmpty(); }, std::chrono::seconds(5)));
        EXPECT_EQ(toastTexts(), QStringList{u"Nothing found"_s});
        // Still the queue started by the test: a fruitless search leaves playback alone.
        EXPECT_EQ(player.service->queue().name(), u"q"_s);
        // Button and toasts are removed so that the next round does not find this round's toast.
        delete button;
        BuildContextX::clearToasts(window.get());
    }
}

TEST_F(NextStationButtonTest, AnAnswerAfterTheUserChoseOtherAudioIsDropped) {
    // A podcast or another station chosen while the directory answers.
    const QList<Audio> chosen = {episodeAudio(u"episode"_s), radioAudio(u"other"_s, u"jazz"_s)};
    for (const Audio& choice : chosen) {
        SCOPED_TRACE(choice.title().value_or(QString()).toStdString());
        // Twice the usual delay, to leave time for the other choice before the answer comes.
        answer({radioStation(u"next"_s, u"rock"_s)}, 600ms);
        play(radioAudio(u"self"_s, u"rock"_s));
        auto* button = makeButton();
        press(button);
        play(choice, u"chosen"_s);
        // Waits for the search itself, as the button's state also depends on what is playing.
        ASSERT_TRUE(waitUntil(
            [this] { return !scope->read(similarStationManagerProvider).state().isLoading(); },
            std::chrono::seconds(10)));
        // Lets a late reaction to the answer take place before the checks that nothing changed.
        settle();
        EXPECT_EQ(current(), choice.title().value_or(QString()));
        EXPECT_EQ(player.service->queue().name(), u"chosen"_s);
        EXPECT_TRUE(toastTexts().isEmpty());
        delete button;
    }
}

}  // namespace
