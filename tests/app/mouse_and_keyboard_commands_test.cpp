/*
 * Drives MouseAndKeyboardCommandWrapper with synthetic keys, mouse buttons and drags, and checks
 * the effect on the page stack, the full-window state, the search hook and playback. The fixture
 * shows an active window with a text field above the wrapper, and registers hooks that record the
 * calls they get. A test calls open() first, arranges pages and audio, then sends input, mostly
 * through press() or drag(), which settle before they return. The outcome is read from
 * routingManager, the provider scope, service or the recording lists. Station lookups stay pending
 * until a test completes them.
 */
#include "app/back_gesture.h"
#include "app/mouse_and_keyboard_command_wrapper.h"
#include "app/shell_command_hooks.h"
#include "common/navigation/page_audio_type.h"
#include "common/view/controls/search_input.h"
#include "l10n/localization_scope.h"
#include "platform/completer.h"
#include "platform/router/navigator_view.h"
#include "player/manager/full_window_mode_manager.h"
#include "search/view/search_page_input.h"
#include "shell_test_fixture.h"
#include "support/wait.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

class CommandsTest : public ShellTestBase {
protected:
    // The window goes before the scope its views read, as in the application.
    void TearDown() override {
        window.reset();
        ShellTestBase::TearDown();
    }
    // Has to run before press(), drag() or depth(), since the pointers they use are null until
    // then. The fatal assert leaves only this function, so target is set only once the window is
    // active.
    void open(const QString& saved = u"localAudio"_s) {
        routingManager = &routing(saved);
        hooks = std::make_shared<ShellCommandHooks>();
        hooks->setSearchAudioType = [this](AudioType type) { searchTypes << type; };
        // Records the title, then suspends until the test completes the copy kept in similar. The
        // captured this lives in the closure and not in the coroutine frame, so the stored
        // function must outlive a suspended call; the hooks member keeps it alive.
        hooks->findSimilarStation = [this](Audio station) -> QCoro::Task<std::optional<Audio>> {
            askedFor << station.title().value_or(QString());
            Completer<std::optional<Audio>> answer;
            similar.push_back(answer);
            co_return co_await answer.future();
        };
        ServiceRegistry::instance().registerInstance<ShellCommandHooks>(hooks);

        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        field = new QLineEdit;
        layout->addWidget(field);
        wrapper = new MouseAndKeyboardCommandWrapper(routingManager->router().createView(), *scope);
        layout->addWidget(wrapper, 1);
        window->resize(800, 600);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        target = wrapper;
    }
    // Sends the key straight to target, whichever widget has the focus, and settles so that the
    // caller can assert at once.
    void press(QKeyCombination keys) {
        QTest::keyClick(target, keys.key(), keys.keyboardModifiers());
        settle();
    }
    // The builder copies id because it may run after this call has returned, when the reference
    // could dangle.
    void pushDetail(const QString& id) {
        routingManager->push(id, [id] { return new QLabel(id); });
        settle();
    }
    // Counts the pages in the shell navigator: 1 is a top-level page alone, 2 is a detail page
    // above it. Routes on the root navigator are not included.
    int depth() { return routingManager->router().shell().depth(); }
    bool fullWindow() { return scope->read(fullWindowModeManagerProvider).state(); }
    // Navigators are nested: the outer view's top widget is the shell's view, whose top widget is
    // the page. The result is null when something other than the shell is on top of the root.
    QWidget* topPage() {
        auto* view = wrapper->findChild<NavigatorView*>();
        auto* shellView = view ? qobject_cast<NavigatorView*>(view->topWidget()) : nullptr;
        return shellView ? shellView->topWidget() : nullptr;
    }
    // Sends the events to the window, so Qt picks the receiving widget by position as for real
    // input. wobble is added on every move, not once for the drag: 300 in steps of 10 with a
    // wobble of 49 ends 1470 lower.
    void drag(int distance, int step = 10, int wobble = 0, std::optional<QPoint> from = {}) {
        QWindow* w = window->windowHandle();
        QPoint at = from.value_or(wrapper->mapTo(window.get(), QPoint(20, 200)));
        QTest::mousePress(w, Qt::LeftButton, {}, at);
        int done = 0;
        while (done < distance) {
            // The last move is shortened to land exactly on the distance: 201 becomes twenty moves
            // of 10 and one of 1.
            const int dx = std::min(step, distance - done);
            done += dx;
            at += QPoint(dx, wobble);
            QTest::mouseMove(w, at);
        }
        QTest::mouseRelease(w, Qt::LeftButton, {}, at);
        settle();
    }

    RoutingManager* routingManager = nullptr;
    std::shared_ptr<ShellCommandHooks> hooks;
    QList<AudioType> searchTypes;
    QStringList askedFor;
    // Holds one entry per lookup in the order asked, so back() is the newest request.
    std::vector<Completer<std::optional<Audio>>> similar;
    // Owns field and wrapper through Qt parenting, so both pointers dangle once it is reset.
    std::unique_ptr<QWidget> window;
    QLineEdit* field = nullptr;
    MouseAndKeyboardCommandWrapper* wrapper = nullptr;
    // The widget that press() sends keys to: the wrapper, unless a test points it at the text
    // field.
    QWidget* target = nullptr;
};

// Runs all shortcuts in one window and checks every outcome after each, so a key that also
// triggers a second command fails too.
TEST_F(CommandsTest, EveryShortcutRunsItsCommand) {
    const Audio a = localAudio(u"a"_s), b = localAudio(u"b"_s);
    struct Case {
        QKeyCombination keys;
        const char* expect;
    };
    const QList<Case> cases{
        {Qt::META | Qt::Key_F, "search"},
        {Qt::CTRL | Qt::Key_F, "search"},
        {Qt::META | Qt::Key_Comma, "settings"},
        {Qt::META | Qt::Key_Backspace, "back"},
        {Qt::ALT | Qt::Key_Backspace, "back"},
        {Qt::ALT | Qt::Key_Return, "fullWindow"},
        {Qt::META | Qt::Key_Return, "fullWindow"},
        {Qt::ALT | Qt::Key_Enter, "fullWindow"},
        {Qt::ALT | Qt::Key_Space, "playPause"},
        {Qt::CTRL | Qt::Key_Space, "playPause"},
        {Qt::ALT | Qt::Key_Right, "next"},
        {Qt::ALT | Qt::Key_Left, "previous"},
        // Extra modifiers do not match.
        {Qt::CTRL | Qt::SHIFT | Qt::Key_F, "nothing"},
        {Qt::META | Qt::ALT | Qt::Key_F, "nothing"},
        {Qt::ALT | Qt::SHIFT | Qt::Key_Space, "nothing"},
        {Qt::CTRL | Qt::ALT | Qt::Key_Left, "nothing"},
        {QKeyCombination(Qt::Key_F), "nothing"},
        {QKeyCombination(Qt::Key_Backspace), "nothing"},
    };
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(QKeySequence(c.keys).toString().toStdString() + " -> " + c.expect);
        // Pushing localAudio brings the shell back to one page whatever the last round left, so
        // the detail page always makes the depth 2.
        routingManager->push(u"localAudio"_s);
        pushDetail(u"album"_s);
        scope->read(fullWindowModeManagerProvider).setFullWindowMode(false);
        awaitSync(service->play({a, b}, u"q"_s, 0));
        const QString expect = QString::fromLatin1(c.expect);
        // Starting from index 1 makes the step visible: from a, a command that did nothing would
        // also end on a.
        if (expect == u"previous"_s) awaitSync(service->play({a, b}, u"q"_s, 1));
        searchTypes.clear();
        // Cleared after the setup, so that only engine calls caused by the key are counted.
        engine->calls.clear();

        press(c.keys);

        EXPECT_EQ(routingManager->state(), expect == u"search"_s     ? u"searchPageId"_s
                                           : expect == u"settings"_s ? u"settings"_s
                                           : expect == u"back"_s     ? u"localAudio"_s
                                                                     : u"album"_s);
        // Search and settings replace the stack and back pops the detail page, so these leave
        // depth 1; the other commands keep both pages.
        EXPECT_EQ(depth(), expect == u"album"_s || expect == u"search"_s ||
                                   expect == u"settings"_s || expect == u"back"_s
                               ? 1
                               : 2);
        // The album label has no audio type mark, so the search gets podcast even though
        // localAudio lies below it.
        EXPECT_EQ(searchTypes, expect == u"search"_s ? QList<AudioType>{AudioType::podcast}
                                                     : QList<AudioType>{});
        EXPECT_EQ(fullWindow(), expect == u"fullWindow"_s);
        EXPECT_EQ(engine->calls.contains(u"playOrPause"_s), expect == u"playPause"_s);
        // Previous starts from b, everything else from a.
        const QString current =
            service->audio() ? service->audio()->title().value_or(QString()) : QString();
        EXPECT_EQ(current, expect == u"next"_s ? u"b"_s : u"a"_s);
    }
}

TEST_F(CommandsTest, SearchDependsOnThePage) {
    open(u"radio"_s);
    press(Qt::CTRL | Qt::Key_F);
    EXPECT_EQ(searchTypes, QList<AudioType>{AudioType::radio});
    EXPECT_EQ(routingManager->state(), u"searchPageId"_s);
    // The first search has left the search page current, so another page must be shown before the
    // shortcut can start a new search.
    routingManager->push(u"localAudio"_s);
    press(Qt::CTRL | Qt::Key_F);
    EXPECT_EQ(searchTypes.last(), AudioType::local);

    // On the search page with the full-window player shown: only leave full-window mode;
    // pressed again, step back.
    pushDetail(u"found"_s);
    routingManager->push(u"searchPageId"_s);
    pushDetail(u"artist"_s);
    routingManager->pop();
    pushDetail(u"artist"_s);
    // The search page is current with a detail page popped: make a detail page sit below it.
    routingManager->pop();
    scope->read(fullWindowModeManagerProvider).setFullWindowMode(true);
    // Emptied so that the check below proves the hook is not called when the key only leaves
    // full-window mode.
    searchTypes.clear();
    press(Qt::META | Qt::Key_F);
    EXPECT_FALSE(fullWindow());
    EXPECT_EQ(routingManager->state(), u"searchPageId"_s);
    EXPECT_TRUE(searchTypes.isEmpty());
}

// A content page's id (a playlist's name, an album id, a station's uuid) does not say its
// source: the search takes the source of the page in sight, and the liked titles are the
// library's too.
TEST_F(CommandsTest, SearchTakesTheSourceOfThePageInSight) {
    open();
    struct Case {
        const char* id;
        // With no value the page is left unmarked, which tests the fallback to podcast.
        std::optional<AudioType> mark;
        AudioType expected;
    };
    const QList<Case> cases = {
        {"My playlist", AudioType::local, AudioType::local},
        {"42", AudioType::local, AudioType::local},
        {"a-station-uuid", AudioType::radio, AudioType::radio},
        {"http://feed.test/x", AudioType::podcast, AudioType::podcast},
        {"unmarked", std::nullopt, AudioType::podcast},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // The previous round ended on the search page, where the shortcut acts differently, so
        // each round starts again from localAudio.
        routingManager->push(u"localAudio"_s);
        const QString id = QString::fromUtf8(c.id);
        routingManager->push(id, [id, mark = c.mark] {
            auto* page = new QLabel(id);
            if (mark) PageAudioType::mark(page, *mark);
            return page;
        });
        settle();
        press(Qt::CTRL | Qt::Key_F);
        EXPECT_EQ(routingManager->state(), u"searchPageId"_s);
        // last() must not be called on an empty list, so this check is fatal.
        ASSERT_FALSE(searchTypes.isEmpty());
        EXPECT_EQ(searchTypes.last(), c.expected);
    }
    routingManager->push(PageIds::likedAudios);
    settle();
    press(Qt::CTRL | Qt::Key_F);
    EXPECT_EQ(searchTypes.last(), AudioType::local);
}

// On the search page the command puts the cursor back in the field, so what is typed next is
// not lost.
TEST_F(CommandsTest, SearchOnTheSearchPagePutsTheCursorInTheField) {
    LocalizationScope l10n{QStringList{u"en"_s}};
    open(u"searchPageId"_s);
    // The search page of the label router is a label: give it a field of the real page.
    QWidget* top = topPage();
    ASSERT_TRUE(top);
    auto* input = new SearchPageInput(*scope, top);
    // A child added to a parent that is already visible stays hidden until shown, and a hidden
    // field cannot take the focus.
    input->show();
    settle();
    QLineEdit* searchField = input->textField();
    ASSERT_TRUE(searchField);
    searchField->setText(u"old"_s);
    field->setFocus();  // the cursor is elsewhere, as after a click into the results
    settle();
    press(Qt::CTRL | Qt::Key_F);
    EXPECT_EQ(routingManager->state(), u"searchPageId"_s);
    EXPECT_TRUE(searchField->hasFocus());
    // The old text is selected as well as focused, so typing replaces it: the result is "new", not
    // "oldnew".
    EXPECT_EQ(searchField->selectedText(), u"old"_s);
    // Typing goes to whichever widget has the focus, not to searchField by name, so this also
    // proves where the cursor is.
    QTest::keyClicks(QApplication::focusWidget(), u"new"_s);
    EXPECT_EQ(searchField->text(), u"new"_s);
    EXPECT_EQ(field->text(), u""_s);
}

// The first press is used up by leaving full-window mode, so the dialog stays and the root depth
// is still 2. The second press finds the mode off and pops the dialog, giving 1.
TEST_F(CommandsTest, SearchOnTheSearchPageStepsBackWhenNotFullWindow) {
    open(u"searchPageId"_s);
    routingManager->router().root().push(Route{.name = u"dialog"_s, .opaque = false});
    settle();
    scope->read(fullWindowModeManagerProvider).setFullWindowMode(true);
    press(Qt::META | Qt::Key_F);
    EXPECT_FALSE(fullWindow());
    EXPECT_EQ(routingManager->router().root().depth(), 2);
    press(Qt::META | Qt::Key_F);
    EXPECT_EQ(routingManager->router().root().depth(), 1);
}

// Unlike search on the search page, these two commands leave full-window mode and navigate in the
// same press.
TEST_F(CommandsTest, BackAndSettingsLeaveFullWindowMode) {
    open();
    pushDetail(u"album"_s);
    scope->read(fullWindowModeManagerProvider).setFullWindowMode(true);
    press(Qt::ALT | Qt::Key_Backspace);
    EXPECT_FALSE(fullWindow());
    EXPECT_EQ(depth(), 1);
    scope->read(fullWindowModeManagerProvider).setFullWindowMode(true);
    press(Qt::META | Qt::Key_Comma);
    EXPECT_FALSE(fullWindow());
    EXPECT_EQ(routingManager->state(), u"settings"_s);
    // The settings page is also written to the store as the saved page.
    EXPECT_EQ(store->saved, u"settings"_s);
}

TEST_F(CommandsTest, AFocusedTextFieldKeepsItsEditingKeys) {
    open();
    pushDetail(u"album"_s);
    // Playback starts at b, so an Alt+Left that escaped the field would show as a change to a.
    awaitSync(service->play({localAudio(u"a"_s), localAudio(u"b"_s)}, u"q"_s, 1));
    field->setFocus();
    field->setText(u"abc"_s);
    // The field is a sibling of the wrapper, not its child, so a key sent here does not reach the
    // wrapper through the parent chain. The commands that do run below must work from outside it.
    target = field;
    press(Qt::ALT | Qt::Key_Backspace);
    press(Qt::META | Qt::Key_Backspace);
    press(Qt::ALT | Qt::Key_Left);
    EXPECT_EQ(depth(), 2);
    EXPECT_EQ(service->audio()->title(), u"b"_s);
    // Keys that no text field edits with still reach their commands.
    engine->calls.clear();
    press(Qt::CTRL | Qt::Key_Space);
    EXPECT_TRUE(engine->calls.contains(u"playOrPause"_s));
    press(Qt::CTRL | Qt::Key_F);
    EXPECT_EQ(routingManager->state(), u"searchPageId"_s);
    // A read-only field edits nothing.
    pushDetail(u"album"_s);
    // The detail page just pushed makes the depth 2 again; with editing off, Alt+Backspace pops it
    // instead of staying with the field.
    field->setReadOnly(true);
    press(Qt::ALT | Qt::Key_Backspace);
    EXPECT_EQ(depth(), 1);
}

// A station has no next track in its queue, so next asks findSimilarStation with the current title
// and plays the answer, if one comes.
TEST_F(CommandsTest, NextAndPreviousOfAStation) {
    open();
    const Audio s1 = stationAudio(u"s1"_s), s2 = stationAudio(u"s2"_s), s3 = stationAudio(u"s3"_s);

    // Nothing loaded: nothing happens.
    press(Qt::ALT | Qt::Key_Right);
    press(Qt::ALT | Qt::Key_Left);
    EXPECT_TRUE(askedFor.isEmpty());
    EXPECT_FALSE(service->audio());

    awaitSync(service->play({s1}, u"s1"_s));
    press(Qt::ALT | Qt::Key_Right);
    // Fatal, because back() on an empty vector is undefined.
    ASSERT_EQ(askedFor, QStringList{u"s1"_s});
    similar.back().complete(std::optional<Audio>(s2));
    settle();
    EXPECT_EQ(service->audio()->title(), u"s2"_s);
    // The answer replaces the queue rather than joining it: the queue now bears the new station's
    // name.
    EXPECT_EQ(service->queue().name(), u"s2"_s);

    // No similar station: nothing changes.
    press(Qt::ALT | Qt::Key_Right);
    similar.back().complete(std::optional<Audio>());
    settle();
    EXPECT_EQ(service->audio()->title(), u"s2"_s);

    // An answer that arrives after the user changed the audio is dropped.
    press(Qt::ALT | Qt::Key_Right);
    // The lookup for s2 is still pending here, so its answer s1 arrives when s3 is already
    // playing.
    awaitSync(service->play({s3}, u"s3"_s));
    similar.back().complete(std::optional<Audio>(s1));
    settle();
    EXPECT_EQ(service->audio()->title(), u"s3"_s);

    // Previous on a station goes to the live stream: playNext, not a previous station.
    engine->calls.clear();
    // The title stays s3 either way, so the number of opened streams is what shows that playback
    // was restarted.
    const int opened = int(engine->opened.size());
    press(Qt::ALT | Qt::Key_Left);
    EXPECT_EQ(service->audio()->title(), u"s3"_s);
    EXPECT_GT(int(engine->opened.size()), opened);
}

// The stack starts at depth 3, with a and b above the first page, and each accepted press takes
// one page off.
TEST_F(CommandsTest, TheMouseBackButtonStepsBackAnywhere) {
    open();
    pushDetail(u"a"_s);
    pushDetail(u"b"_s);
    // A press of the back button on the page, through the window as a real press arrives.
    QWidget* page = topPage();
    ASSERT_TRUE(page);
    const QPoint at = page->mapTo(window.get(), QPoint(5, 5));
    QTest::mousePress(window->windowHandle(), Qt::BackButton, {}, at);
    QTest::mouseRelease(window->windowHandle(), Qt::BackButton, {}, at);
    settle();
    EXPECT_EQ(depth(), 2);
    EXPECT_EQ(routingManager->state(), u"a"_s);

    // On the text field too, but only the back button alone.
    QMouseEvent both(QEvent::MouseButtonPress, QPointF(2, 2), field->mapToGlobal(QPointF(2, 2)),
                     Qt::BackButton, Qt::BackButton | Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(field, &both);
    settle();
    EXPECT_EQ(depth(), 2);
    QMouseEvent alone(QEvent::MouseButtonPress, QPointF(2, 2), field->mapToGlobal(QPointF(2, 2)),
                      Qt::BackButton, Qt::BackButton, Qt::NoModifier);
    QApplication::sendEvent(field, &alone);
    settle();
    EXPECT_EQ(depth(), 1);
}

TEST_F(CommandsTest, ASwipeOfMoreThan200StepsBack) {
    open();
    struct Case {
        int distance;
        int wobble;
        int depthAfter;
    };
    // The limits are strict: 201 steps back and 200 does not. The vertical limit applies to a
    // single move, so 49 per move passes although the drag drifts far down in total, while 50
    // cancels it.
    const QList<Case> cases{{201, 0, 1}, {200, 0, 2}, {450, 0, 1}, {300, 50, 2}, {300, 49, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        routingManager->push(u"localAudio"_s);
        pushDetail(u"album"_s);
        drag(c.distance, 10, c.wobble / 1);
        EXPECT_EQ(depth(), c.depthAfter);
    }
}

TEST_F(CommandsTest, TheButtonShowsOnlyWhileTheRouterCanPop) {
    open();
    BackGesture* gesture = wrapper->backGesture();
    QWindow* w = window->windowHandle();
    const QPoint at = wrapper->mapTo(window.get(), QPoint(20, 200));
    QTest::mousePress(w, Qt::LeftButton, {}, at);
    QTest::mouseMove(w, at + QPoint(50, 0));
    // The tracker follows the drag alone; the button widget also needs a page to go back to.
    EXPECT_TRUE(gesture->tracker().buttonVisible());
    EXPECT_FALSE(gesture->button()->isVisible());  // nothing to go back to
    QTest::mouseRelease(w, Qt::LeftButton, {}, at + QPoint(50, 0));

    pushDetail(u"album"_s);
    QTest::mousePress(w, Qt::LeftButton, {}, at);
    QTest::mouseMove(w, at + QPoint(50, 0));
    EXPECT_TRUE(gesture->button()->isVisible());
    EXPECT_EQ(gesture->button()->y(), (gesture->height() - 50) / 2);
    EXPECT_EQ(gesture->button()->x(), -40);  // -50 + 0.2 * 50
    QTest::mouseRelease(w, Qt::LeftButton, {}, at + QPoint(50, 0));
    // A drag of 50 is too short to step back, and the button need not vanish on release, so the
    // test waits for it.
    EXPECT_TRUE(waitUntil([&] { return !gesture->button()->isVisible(); }));
}

}  // namespace

#include <QSlider>

namespace {

// A drag that a slider takes is the slider's, not a swipe back.
TEST_F(CommandsTest, ASwipeLeavesSliderDragsAlone) {
    open();
    QPointer<QSlider> slider;
    // The builder writes to a local by reference, so it must run before the test ends; the check
    // after settle() confirms that it has.
    routingManager->push(u"album"_s, [&slider] {
        auto* s = new QSlider(Qt::Horizontal);
        s->setRange(0, 1000);
        slider = s;
        return s;
    });
    settle();
    ASSERT_TRUE(slider);
    // On the handle, at the slider's left end.
    drag(300, 10, 0, slider->mapTo(window.get(), QPoint(4, slider->height() / 2)));
    EXPECT_EQ(depth(), 2);
    EXPECT_GT(slider->value(), 0);
}

}  // namespace
