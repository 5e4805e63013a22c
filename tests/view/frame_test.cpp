/*
 * Drives the widgets around a page and checks what they show: the header bar, the navigation and
 * search controls, the error views and some theme helpers. The fixture gives a test its own manual
 * clock, English texts, a service registry and a state scope whose routing manager works over a
 * fake store. Widgets take these through the scope, the services or the registry, so a test
 * changes a registration, the window size or the clock and then reads the widget back. Timed
 * behaviour moves by clock.advance, and settle() stands between a change of layout and the checks
 * that depend on it.
 */
#include "common/navigation/page_ids.h"
#include "common/navigation/routing_manager.h"
#include "common/navigation/shell_pages.h"
#include "common/service/image_load_exception.h"
#include "common/view/build_context_x.h"
#include "common/view/controls/active_audio_signal_indicator.h"
#include "common/view/controls/common_switch.h"
#include "common/view/controls/error_body.h"
#include "common/view/controls/error_report_button.h"
#include "common/view/controls/error_retry_body.h"
#include "common/view/controls/nav_back_button.h"
#include "common/view/controls/no_search_result_page.h"
#include "common/view/controls/progress.h"
#include "common/view/controls/search_button.h"
#include "common/view/controls/search_input.h"
#include "common/view/frame/adaptive_multi_layout_body.h"
#include "common/view/frame/header_bar.h"
#include "common/view/icons/iconz.h"
#include "common/view/theme/color_x.h"
#include "common/view/theme/theme_controller.h"
#include "common/view/widget_x.h"
#include "extensions/localized_error.h"
#include "extensions/object_x.h"
#include "l10n/app_localizations.h"
#include "l10n/localization_scope.h"
#include "platform/clock.h"
#include "platform/http_request_exception.h"
#include "platform/logger.h"
#include "platform/plugins/package_info_plugin.h"
#include "platform/service_registry.h"
#include "platform/state/state_scope.h"
#include "support/fake_page_id_store.h"
#include "support/label_router.h"
#include "support/log_capture.h"
#include "support/registered.h"

#include <QApplication>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>
#include <QToolButton>
#include <QUrlQuery>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using std::chrono::milliseconds;

namespace {

// The shell as the page frame sees it: a routing manager over label pages, saved on "radio"
// with an album page pushed over it, and a shell that frames the pages.
class FrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The override has to be in place before the read below, so that the read builds the
        // manager over the fake store and the label router.
        scope.overrideWith(routingManagerProvider, [this] {
            return std::make_unique<RoutingManager>(store, &labelRouter);
        });
        routing = &scope.read(routingManagerProvider);
        routing->router();
        // The name given here is what currentRouteName() reports while the page is on top. With
        // this page over the start page there is something to go back to, which the header and
        // back button tests rely on.
        routing->push(u"album"_s, [] { return new QLabel(u"album"_s); });
        // Fixed to true, so a narrow header may choose the sidebar button.
        shell->insideShell = [] { return true; };
        shell->sidebarButton = [](QWidget* parent) -> QWidget* {
            auto* b = new QPushButton(u"sidebar"_s, parent);
            // The header test recognises the button among the actions by this object name.
            b->setObjectName(u"SidebarButton"_s);
            return b;
        };
        // Noting the route at the moment of the call, rather than counting calls, is what reveals
        // the order: "album" means the reset came before the pop, "radio" would mean it came
        // after.
        shell->resetSettingsScrollIndex = [this] { resetsOn << routing->currentRouteName(); };
        services.registerInstance<ShellPages>(shell);
    }
    // Some tests register on the shared instance, such as an icon index or package info. Without
    // the reset those entries would reach the tests that run later.
    void TearDown() override { ServiceRegistry::instance().reset(); }

    // The order of these members matters. They are built from top to bottom and destroyed in
    // reverse, so the clock has to stand before its registration and the services before the scope
    // built on them.
    ManualClock clock;
    Registered<Clock> clockRegistration{clock};
    LocalizationScope l10n{QStringList{u"en"_s}};
    ServiceRegistry services;
    StateScope scope{services, {}};
    std::shared_ptr<FakePageIdStore> store = std::make_shared<FakePageIdStore>(u"radio"_s);
    // Not owned: it points at the manager that the scope's factory made, and is set in SetUp.
    RoutingManager* routing = nullptr;
    std::shared_ptr<ShellPages> shell = std::make_shared<ShellPages>();
    // The page shown each time the settings section was reset.
    QStringList resetsOn;
};

// Checks the width rule twice, once as a plain function and once on a shown body, at both sides of
// the limit: 899 is stacked, 900 is side by side. The last resize to 600 shows that the switch
// also works backwards.
TEST_F(FrameTest, TheBodyLaysOutSideBySideFrom900) {
    EXPECT_FALSE(AdaptiveMultiLayoutBody::sideBySideFor(899));
    EXPECT_TRUE(AdaptiveMultiLayoutBody::sideBySideFor(900));
    auto* header = new QLabel(u"Album"_s);
    auto* list = new QListView;
    AdaptiveMultiLayoutBody body(header, new QLabel(u"panel"_s), list);
    body.resize(899, 700);
    body.show();
    settle();
    EXPECT_FALSE(body.isSideBySide());
    body.resize(900, 700);
    settle();
    EXPECT_TRUE(body.isSideBySide());
    // The list and the header are the caller's and survive the switch.
    EXPECT_EQ(list->window(), body.window());
    EXPECT_TRUE(header->isVisible());
    // The position is taken relative to the body, since the header may sit inside nested
    // containers. The bound of 50 leaves some slack below the inset.
    EXPECT_GT(header->mapTo(&body, QPoint()).x(), 50);  // inset 60 on the left
    body.resize(600, 700);
    settle();
    EXPECT_FALSE(body.isSideBySide());
}

// Each key press starts the wait of 500 ms again. In clock time: "a" at 0, "b" at 300, Return at
// 799, "c" at 1298; at 1797 nothing has been reported, and at 1798 a single call brings "abc".
TEST_F(FrameTest, SearchInputCallsOnceAfterHalfASecondOfQuiet) {
    QStringList got;
    auto* input = new SearchInput(QString(), [&](const QString& t) { got << t; });
    input->show();
    QTest::keyClicks(input, u"a"_s);
    clock.advance(milliseconds(300));
    QTest::keyClicks(input, u"b"_s);
    clock.advance(milliseconds(499));
    // One millisecond before the wait after "b" would end. Return neither reports at once nor lets
    // that wait run out; it starts a new one.
    QTest::keyClick(input, Qt::Key_Return);  // submitting waits too
    clock.advance(milliseconds(499));
    QTest::keyClicks(input, u"c"_s);
    clock.advance(milliseconds(499));
    EXPECT_TRUE(got.isEmpty());
    clock.advance(milliseconds(1));
    EXPECT_EQ(got, QStringList{u"abc"_s});

    QTest::keyClicks(input, u"d"_s);
    // The input has no parent, so the test deletes it, and does so while the report for "d" is
    // still waiting. Advancing well past the wait then shows that the pending call went away with
    // the widget.
    delete input;
    clock.advance(milliseconds(1000));
    EXPECT_EQ(got, QStringList{u"abc"_s});
}

// Checks the choice first as a function of five flags, then on a real bar whose window is made
// narrower.
TEST_F(FrameTest, HeaderLeadingControl) {
    using L = HeaderBar::LeadingControl;
    // The flags stand in the order in which leadingControlFor takes them, so the initialisers
    // below can be read as its arguments.
    struct Case {
        bool sidebar, back, panel, shell, canPop;
        L expected;
    };
    // Taken together, the rows give the back button when back is wanted and a page can be popped.
    // The exception is a false panel flag with both the sidebar and the shell flag set, where the
    // sidebar button takes its place.
    const Case cases[] = {
        {true, true, true, true, true, L::backButton},      // wide: back button
        {true, true, false, true, true, L::sidebarButton},  // narrow in the shell
        {false, true, false, true, true, L::backButton},    // narrow, no sidebar button
        {true, true, false, false, true, L::backButton},    // narrow outside the shell
        {true, true, true, true, false, L::none},           // nothing to go back to
        {true, false, true, true, true, L::none},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HeaderBar::leadingControlFor(c.sidebar, c.back, c.panel, c.shell, c.canPop),
                  c.expected);

    QWidget window;
    window.resize(1000, 600);
    // The window is the parent and deletes the bar. The fixture's pushed page makes going back
    // possible, so at 1000 the wide case of the table applies.
    auto* bar = new HeaderBar(scope, new QLabel(u"Title"_s), {new QPushButton(u"a"_s)}, true, true,
                              &window);
    window.show();
    settle();
    EXPECT_EQ(bar->leadingControl(), L::backButton);
    EXPECT_TRUE(bar->leadingInSlot());
    // The test resizes the window and leaves the bar alone. At 700 the sidebar button replaces the
    // back button and moves out of the leading slot to the front of the actions.
    window.resize(700, 600);
    settle();
    EXPECT_EQ(bar->leadingControl(), L::sidebarButton);
    EXPECT_FALSE(bar->leadingInSlot());
    // An assertion, because first() below must not be called on an empty list.
    ASSERT_FALSE(bar->actionWidgets().isEmpty());
    EXPECT_EQ(bar->actionWidgets().first()->objectName(), u"SidebarButton"_s);
}

// A long text title ends with an ellipsis before the actions, which stay whole and in view;
// given room again it shows whole.
TEST_F(FrameTest, ALongHeaderTitleYieldsToTheActions) {
    const QString long_ =
        u"A Very Long Album Title That Surely Does Not Fit In One Line Of The Header Bar"_s;
    QWidget window;
    window.resize(400, 100);
    auto* title = new QLabel(long_);
    auto* action = new QPushButton(u"action"_s);
    auto* bar = new HeaderBar(scope, title, {action}, false, false, &window);
    // The window has no layout, so the bar gets its width by hand, here and again after the window
    // grows.
    bar->resize(400, HeaderBar::height);
    window.show();
    settle();
    // The label's own text is replaced by the shortened one, so the full title has to be kept
    // elsewhere: it becomes the tooltip for as long as the title is cut.
    EXPECT_TRUE(title->text().endsWith(u"…"_s)) << title->text().toStdString();
    // An ellipsis alone does not prove that the text fits, so its measured width is compared with
    // the room inside the label.
    EXPECT_LE(title->fontMetrics().horizontalAdvance(title->text()), title->contentsRect().width());
    EXPECT_EQ(title->toolTip(), long_);
    // QRect::right() is left + width - 1, so neighbours that touch without overlapping pass.
    EXPECT_LE(title->geometry().right(), action->geometry().left());
    EXPECT_GE(action->width(), action->sizeHint().width());

    window.resize(1600, 100);
    bar->resize(1600, HeaderBar::height);
    settle();
    // The full title returns although the label held a shortened text before, so the bar must not
    // shorten what the label currently shows. The tooltip is dropped since it would repeat a title
    // in full view.
    EXPECT_EQ(title->text(), long_);
    EXPECT_TRUE(title->toolTip().isEmpty());
}

// The window's buttons stay one family whichever icon set is chosen.
TEST_F(FrameTest, WindowButtonsComeFromTheDesktopSetInEverySet) {
    // Each turn registers an index source, builds a new window and compares the close button with
    // the desktop glyph drawn directly. The window is destroyed at the end of the turn and takes
    // the bar with it.
    for (int index : {0, 1, 2}) {
        ServiceRegistry::instance().registerInstance(
            std::make_shared<Iconz::IndexSource>([index] { return std::optional<int>(index); }));
        QWidget window;
        auto* bar = new HeaderBar(scope, new QLabel(u"Title"_s), {}, false, false, &window);
        window.show();
        settle();
        auto* close = bar->findChild<QToolButton*>(u"close"_s);
        // Stops here if no button has that object name, since the pointer is used below.
        ASSERT_NE(close, nullptr);
        // The expected glyph is drawn in the theme's icon colour, as the button's is, so a
        // difference in the images points at the glyph and not at the tint.
        const QColor fg = ThemeController::current().iconColor;
        // Both images are brought to one format because QImage's comparison also takes the format
        // into account, not just the pixels.
        const QImage shown =
            close->icon().pixmap(16).toImage().convertToFormat(QImage::Format_ARGB32);
        const QImage desktop = Iconz::pixmap(Iconz::verdel(0xE0A3), 16, fg)
                                   .toImage()
                                   .convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(shown, desktop) << "set " << index;
    }
}

// Back resets the settings section while the page it leaves is still shown, then pops; the
// search button without an action of its own opens the search page.
TEST_F(FrameTest, TheFrameButtonsNavigateThroughTheRoutingManager) {
    // The button is not shown; click() on an enabled button works without that.
    NavBackButton back(scope);
    back.click();
    EXPECT_EQ(resetsOn, QStringList{u"album"_s});
    EXPECT_EQ(routing->currentRouteName(), u"radio"_s);
    // The start page is left alone on the stack, so a further pop has nothing to remove.
    EXPECT_FALSE(routing->canPop());

    SearchButton search(scope);
    search.click();
    EXPECT_EQ(routing->router().currentLocation(), locationForPageId(PageIds::search));
    // Opening the page through the manager also stores its id, which a change of location alone
    // would not prove.
    EXPECT_EQ(store->saved, PageIds::search);
}

// Without a routing manager (a page shown outside the application) the buttons go nowhere.
TEST_F(FrameTest, TheFrameButtonsDoNothingWithoutARoutingManager) {
    // Built on the same services, so the shell and its reset recorder are still within reach. What
    // it lacks is the fixture's override for the routing manager.
    StateScope bare{services, {}};
    QWidget window;
    window.resize(1000, 600);
    auto* bar = new HeaderBar(bare, new QLabel(u"Title"_s), {}, true, true, &window);
    window.show();
    settle();
    // At this width the back button would be chosen if a page could be popped; without a manager
    // there is none to pop.
    EXPECT_EQ(bar->leadingControl(), HeaderBar::LeadingControl::none);
    NavBackButton back(bare);
    back.click();
    SearchButton(bare).click();
    EXPECT_TRUE(resetsOn.isEmpty());
    // The clicks must not create a manager as a side effect of looking for one.
    EXPECT_FALSE(bare.contains(routingManagerProvider));
}

// Compares a body built without a retry callback with one that has it. An empty callback means no
// buttons, while a given one brings three.
TEST_F(FrameTest, ErrorBodyOffersButtonsOnlyWithARetry) {
    // Has to exist before the body is built, because the error is logged during construction.
    LogCapture logs;
    const auto error = std::make_exception_ptr(std::runtime_error("boom"));
    ErrorBody plain(services, error, {}, {}, true);
    EXPECT_TRUE(plain.buttons().isEmpty());
    EXPECT_EQ(plain.messageText(), u"boom"_s);
    // An assertion, since back() on an empty list is undefined.
    ASSERT_FALSE(logs.records->empty());
    EXPECT_EQ(logs.records->back().tag, u"ErrorPage"_s);

    int retries = 0, quits = 0;
    // Puts a counter in place of the real quit action, so the test can press that button and go on
    // running.
    services.registerInstance(
        std::make_shared<ErrorBody::Quitter>(ErrorBody::Quitter{[&] { ++quits; }}));
    ErrorBody retrying(
        services, error, {}, [&] { ++retries; }, true);
    ASSERT_EQ(retrying.buttons().size(), 3);
    // The first button retries and the third quits. The middle one is counted above but not
    // pressed.
    qobject_cast<QPushButton*>(retrying.buttons()[0])->click();
    qobject_cast<QPushButton*>(retrying.buttons()[2])->click();
    EXPECT_EQ(retries, 1);
    EXPECT_EQ(quits, 1);
}

// Bodies that can stay on screen while the look changes (the system turning dark) take the
// new text colour instead of keeping the old one on the new ground.
TEST_F(FrameTest, BodiesFollowASwitchToDark) {
    // Builds three bodies under one look, changes the look while they are on screen and checks
    // that their text and the retry glyph have followed.
    ThemeController controller;
    Registered<ThemeController> registered(controller);
    controller.install(qobject_cast<QApplication*>(QApplication::instance()));
    ThemeInputs in;
    // The bodies must be built under this first look. Had they been created after the change
    // below, they would simply start with the new colours and the test would show nothing.
    in.themeIndex = 1;
    controller.setInputs(in);
    const auto error = std::make_exception_ptr(std::runtime_error("offline"));
    RetryCapsule capsule{.id = u"dark"_s, .onRetry = [] {}, .autoRetry = false};
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* withRetry = new ErrorBody(
        services, error, {}, [] {}, false);
    column->addWidget(withRetry);
    column->addWidget(new ErrorRetryBody(scope, error, capsule));
    column->addWidget(new NoSearchResultPage());
    window.show();
    settle();
    // The same inputs are passed again with just the index changed, so nothing else can account
    // for the new colours.
    in.themeIndex = 2;
    controller.setInputs(in);
    settle();
    // Read after the switch, so this is the new look's colour.
    const QColor text = controller.theme().colorScheme.onSurface;
    int messages = 0;
    for (QLabel* label : window.findChildren<QLabel*>()) {
        // The window holds other labels too; the check is for the two error messages and the empty
        // search text.
        if (label->text() != u"offline"_s && label->text() != u"Nothing found"_s) continue;
        ++messages;
        EXPECT_EQ(label->palette().color(QPalette::WindowText), text)
            << label->text().toStdString();
    }
    // Guards the loop above: if a message text changed, its label would be skipped without a
    // failure and the count would fall short of three.
    EXPECT_EQ(messages, 3);
    // The retry glyph sits on the primary ground, whose contrast colour flips with the look.
    const QImage glyph =
        qobject_cast<QPushButton*>(withRetry->buttons().at(0))->icon().pixmap(20).toImage();
    // Starts invalid and doubles as the stop sign for both loops. If the glyph had no opaque
    // pixel, it would stay invalid and the comparison below would fail.
    QColor tint;
    // Takes the first fully opaque pixel, since softened edges are partly transparent and their
    // colour can be off by rounding.
    for (int y = 0; y < glyph.height() && !tint.isValid(); ++y)
        for (int x = 0; x < glyph.width() && !tint.isValid(); ++x)
            if (qAlpha(glyph.pixel(x, y)) == 255) tint = QColor::fromRgb(glyph.pixel(x, y));
    EXPECT_EQ(tint, controller.theme().elevatedButtonForeground);
    // The application object outlives this test, so a style sheet left on it would carry over to
    // later ones. The checks above are expectations that do not return early, so this line is
    // reached even after a failure.
    qApp->setStyleSheet(QString());
}

// Follows two countdowns on the manual clock. The manual capsule waits for a press when it reaches
// zero, while the automatic one retries by itself on the next tick.
TEST_F(FrameTest, ErrorRetryBodyCountsDownAndRetries) {
    int retries = 0;
    RetryCapsule manual{.id = u"manual"_s, .onRetry = [&] { ++retries; }, .autoRetry = false};
    ErrorRetryBody body(scope, std::make_exception_ptr(std::runtime_error("offline")), manual);
    EXPECT_EQ(body.retryButton()->text(), u"Retrying in 5 seconds"_s);
    EXPECT_FALSE(body.retryButton()->isEnabled());
    // There is no report button during the countdown. It appears together with the enabled retry
    // button and goes away when a press starts the count again.
    EXPECT_EQ(body.reportButton(), nullptr);
    clock.advance(milliseconds(4000));
    // Four of five seconds have passed; the text also changes to the singular.
    EXPECT_EQ(body.retryButton()->text(), u"Retrying in 1 second"_s);
    clock.advance(milliseconds(1000));
    EXPECT_EQ(body.retryButton()->text(), u"Retry"_s);
    EXPECT_TRUE(body.retryButton()->isEnabled());
    EXPECT_NE(body.reportButton(), nullptr);
    body.retryButton()->click();
    EXPECT_EQ(retries, 1);
    // A press runs the callback and starts again from 5 seconds, without a longer wait than
    // before.
    EXPECT_EQ(body.retryButton()->text(), u"Retrying in 5 seconds"_s);
    EXPECT_FALSE(body.retryButton()->isEnabled());
    EXPECT_EQ(body.reportButton(), nullptr);

    int autoRetries = 0;
    // autoRetry is left at its default here, which the checks below show to be automatic.
    RetryCapsule automatic{.id = u"auto"_s, .onRetry = [&] { ++autoRetries; }};
    ErrorRetryBody autoBody(scope, std::make_exception_ptr(std::runtime_error("offline")),
                            automatic, u"Custom message"_s);
    EXPECT_EQ(autoBody.messageText(), u"Custom message"_s);
    clock.advance(milliseconds(5000));
    // After 5 seconds the count stands at zero but the automatic retry has not run yet; it comes
    // one tick later. The press below falls into that gap.
    EXPECT_EQ(autoBody.retryButton()->text(), u"Retry"_s);
    EXPECT_EQ(autoBody.reportButton(), nullptr);  // an automatic capsule never offers a report
    autoBody.retryButton()->click();              // pressing retries directly
    EXPECT_EQ(autoRetries, 1);
    clock.advance(milliseconds(1000));  // the tick at 0 retries by itself
    // One retry from the press and one from the tick: the press did not cancel the automatic one.
    EXPECT_EQ(autoRetries, 2);
    // The next wait is 10 seconds, twice the first, whereas the manual capsule went back to 5.
    EXPECT_EQ(autoBody.retryButton()->text(), u"Retrying in 10 seconds"_s);
    EXPECT_EQ(autoBody.reportButton(), nullptr);
}

TEST_F(FrameTest, ErrorReportTitleBodyAndUrl) {
    // The title keeps the part before the first colon, so "a: b: c" gives "a". A text without a
    // colon is used whole.
    EXPECT_EQ(ErrorReportButton::reportTitle(u"a: b: c"_s), u"fix: a"_s);
    EXPECT_EQ(ErrorReportButton::reportTitle(u"abc"_s), u"fix: abc"_s);
    // 250 characters break into lines of 100, 100 and 50.
    const QString longLine(250, u'x');
    const QString body = ErrorReportButton::reportBody(longLine, u"trace"_s);
    EXPECT_TRUE(body.contains(QString(100, u'x') + u'\n' + QString(100, u'x') + u'\n' +
                              QString(50, u'x') + u'\n'));
    // The closing fence and the 22 blanks after it are part of the expected text, so an editor
    // that trims the body's template would break this.
    EXPECT_TRUE(body.endsWith(u"```\n"_s + QString(22, u' ')));

    // The sample holds characters that have a meaning in a URL: an unescaped "&" would end the
    // query item and "#" would start the fragment. It also carries an address with user
    // information and a query.
    const QString error = u"bad & worse #1 = x: https://user:pw@host.example/feed?token=secret"_s;
    const QUrl url = ErrorReportButton::reportUrl(error, u"trace"_s);
    EXPECT_TRUE(url.path().endsWith(u"/issues/new"_s));
    const QUrlQuery query(url);
    // Decoding fully gives back the text as it was before escaping, so it can be compared with the
    // plain title.
    EXPECT_EQ(query.queryItemValue(u"title"_s, QUrl::FullyDecoded), u"fix: bad & worse #1 = x"_s);
    const QString sentBody = query.queryItemValue(u"body"_s, QUrl::FullyDecoded);
    // The address keeps its host and path, while the user information and the query are gone.
    EXPECT_TRUE(sentBody.contains(u"bad & worse #1 = x: https://host.example/feed"_s));
    EXPECT_FALSE(sentBody.contains(u"secret"_s));
    EXPECT_FALSE(sentBody.contains(u"pw@"_s));
}

// Is a standard exception and a localized error at once, so the lookup has two texts to choose
// from. The localized one has to win over what().
struct TimeoutError : std::runtime_error, LocalizedError {
    TimeoutError() : std::runtime_error("SearchTimeoutException") {}
    QString localizedMessage(const AppLocalizations& l10n) const override {
        return l10n.searchTimeoutMessage();
    }
};

// Goes through the kinds of value an exception pointer can hold: a localized error gives its own
// message, a standard exception its what().
TEST_F(FrameTest, LocalizedErrorMessages) {
    const auto& en = AppLocalizations::of();
    EXPECT_EQ(ObjectX::localizedErrorMessage(std::make_exception_ptr(TimeoutError()), en),
              en.searchTimeoutMessage());
    EXPECT_EQ(
        ObjectX::localizedErrorMessage(std::make_exception_ptr(std::runtime_error("plain")), en),
        u"plain"_s);
    // Something thrown that is no exception, here an int, has no text to offer and gets a fixed
    // one. An empty pointer has a text of its own.
    EXPECT_EQ(ObjectX::localizedErrorMessage(std::make_exception_ptr(42), en), u"Unknown error"_s);
    EXPECT_EQ(ObjectX::localizedErrorMessage(nullptr, en), u"null"_s);
}

// The type of the exception and its error code together decide the text. Four connection errors of
// a request share one message that names the host, while an error status keeps the text it came
// with.
TEST_F(FrameTest, LocalizedErrorMessagesOfNetworkFailures) {
    const auto& en = AppLocalizations::of();
    // The application name here is the one used as long as no package info is registered.
    const QString cannotConnect = en.appCanNotConnectToHost(u"Tavelune"_s, u"api.example"_s);
    const QString refusedStatus = u"Request to https://api.example/x failed with status 403"_s;
    struct Case {
        const char* name;
        std::exception_ptr error;
        QString shown;
    };
    // The last row has the same error code as the "refused" row but another type, and gets another
    // message. A lookup by code alone would mix them up.
    const std::vector<Case> cases{
        {"image with an error status",
         std::make_exception_ptr(ImageLoadException("HTTP 404 from h", 404)),
         u"Error details: 404"_s},
        {"image that is no picture", std::make_exception_ptr(ImageLoadException("not a picture")),
         u"not a picture"_s},
        {"refused",
         std::make_exception_ptr(HttpRequestException(u"failed"_s, u"api.example"_s,
                                                      QNetworkReply::ConnectionRefusedError)),
         cannotConnect},
        {"unknown host",
         std::make_exception_ptr(
             HttpRequestException(u"failed"_s, u"api.example"_s, QNetworkReply::HostNotFoundError)),
         cannotConnect},
        {"no connection in time",
         std::make_exception_ptr(
             HttpRequestException(u"failed"_s, u"api.example"_s, QNetworkReply::TimeoutError)),
         cannotConnect},
        {"network unreachable",
         std::make_exception_ptr(HttpRequestException(u"failed"_s, u"api.example"_s,
                                                      QNetworkReply::UnknownNetworkError)),
         cannotConnect},
        {"error status",
         std::make_exception_ptr(HttpRequestException(refusedStatus, u"api.example"_s,
                                                      QNetworkReply::ContentAccessDenied)),
         refusedStatus},
        {"cancelled, no message",
         std::make_exception_ptr(
             HttpRequestException({}, u"api.example"_s, QNetworkReply::OperationCanceledError)),
         u"The request to api.example failed"_s},
        {"bare socket failure",
         std::make_exception_ptr(
             SocketException(u"api.example"_s, QNetworkReply::ConnectionRefusedError)),
         en.lookUpRadioBrowserHostsFailed()},
    };
    for (const auto& c : cases) {
        // Adds the row's name to a failure, since the messages alone do not tell the rows apart.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ObjectX::localizedErrorMessage(c.error, en), c.shown);
    }
    // The name the installed application reports wins over the product's own.
    ServiceRegistry::instance().registerInstance(
        std::make_shared<PackageInfo>(PackageInfo{u"Tavelune Nightly"_s, {}, {}, {}}));
    // Index 2 is the "refused" row and has to follow if rows are inserted before it. The same
    // exception now gives the new name, so the name is looked up when the message is made.
    EXPECT_EQ(ObjectX::localizedErrorMessage(cases[2].error, en),
              en.appCanNotConnectToHost(u"Tavelune Nightly"_s, u"api.example"_s));
}

TEST_F(FrameTest, ProgressTrackAndSignalBars) {
    Progress progress;
    // Without a value there is no track, which shows as an invalid colour. A value brings the
    // primary colour at 0.3 opacity, and a background set by the caller replaces that.
    EXPECT_FALSE(progress.trackColor().isValid());
    progress.setValue(0.5);
    EXPECT_EQ(progress.trackColor(),
              ColorX::withAlpha(ThemeController::current().colorScheme.primary, 0.3));
    progress.setBackgroundColor(Qt::red);
    EXPECT_EQ(progress.trackColor(), QColor(Qt::red));

    const auto start = ActiveAudioSignalIndicator::factorsAt(0);
    EXPECT_EQ(start[3], 1.0);  // the fourth bar starts at its highest
    // The three points are symmetric about the middle: 0.75 at a quarter, down to 0.5 at one half,
    // and 0.75 again at three quarters.
    EXPECT_DOUBLE_EQ(ActiveAudioSignalIndicator::factorOf(0.5), 0.5);
    EXPECT_DOUBLE_EQ(ActiveAudioSignalIndicator::factorOf(0.25), 0.75);
    EXPECT_DOUBLE_EQ(ActiveAudioSignalIndicator::factorOf(0.75), 0.75);
    // After 1260 * 7 = 8820 ms the first bar is back at its starting height, apart from rounding.
    EXPECT_NEAR(ActiveAudioSignalIndicator::factorsAt(1260 * 7)[0], start[0], 1e-9);

    // The animation runs on the registered clock, 16 ms a frame, from each showing.
    ActiveAudioSignalIndicator bars;
    bars.show();
    settle();
    // Brings the first showing to its frame at 16 ms, which the second showing is compared with.
    clock.advance(Millis(16));
    settle();
    // Hiding and showing starts the animation again from 0. Had it run on, the next step would
    // land on 32 ms with other heights and would repaint.
    bars.hide();
    bars.show();
    settle();
    const int painted = bars.paintCount();
    clock.advance(Millis(16));  // 16 ms again: same bars, same colour, no repaint
    settle();
    EXPECT_EQ(bars.paintCount(), painted);
    // Now 32 ms into the second showing: the heights differ, so a repaint is due. How many paint
    // events that takes is left open.
    clock.advance(Millis(16));
    settle();
    EXPECT_GT(bars.paintCount(), painted);
}

TEST_F(FrameTest, SwitchIsDisabledWithoutACallback) {
    // No callback is given, so nobody would hear of a change, and the switch cannot be used. With
    // one, a click passes the new value, here the opposite of false.
    CommonSwitch off(true);
    EXPECT_FALSE(off.isEnabled());
    bool value = false;
    CommonSwitch on(false, [&](bool v) { value = v; });
    on.click();
    EXPECT_TRUE(value);
}

}  // namespace

#include "common/view/controls/copy_clipboard_content.h"
#include "common/view/theme/theme_styles.h"
#include "support/wait.h"

#include <QClipboard>
#include <QHBoxLayout>
#include <QPainter>

namespace {

TEST_F(FrameTest, SmallThemeHelpers) {
    QWidget host;
    auto* row = new QHBoxLayout(&host);
    ThemeStyles::space(row, {new QLabel(u"a"_s), new QLabel(u"b"_s), new QLabel(u"c"_s)}, true);
    // Three labels and two gaps: the gaps are the items at 1 and 3.
    ASSERT_EQ(row->count(), 5);  // no gap before the first or after the last
    EXPECT_EQ(row->itemAt(1)->spacerItem()->sizeHint(), QSize(5, 5));
    EXPECT_EQ(row->stretch(0), 1);

    QImage image(100, 10, QImage::Format_ARGB32);
    // A new QImage has undefined contents, so stray pixels could be counted without this.
    image.fill(Qt::transparent);
    QPainter p(&image);
    CustomTrackShape::paint(p, QRectF(0, 3, 100, 4), 0.5, Qt::red, Qt::blue);
    // Painting has to be finished before the pixels are read.
    p.end();
    // Counts the pixels of a column that have exactly the given colour and are fully opaque, so
    // softened edges do not count.
    auto columnHeight = [&](int x, QRgb colour) {
        int n = 0;
        for (int y = 0; y < 10; ++y)
            n += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF) &&
                 qAlpha(image.pixel(x, y)) == 255;
        return n;
    };
    // With the position at 0.5 of a width of 100, column 25 lies in the red part and column 75 in
    // the blue one. Both parts must be equally thick.
    EXPECT_EQ(columnHeight(25, qRgb(255, 0, 0)), columnHeight(75, qRgb(0, 0, 255)));

    EXPECT_TRUE(ThemeStyles::translucentIconButtonStyle(ThemeController::current().colorScheme, 40)
                    .contains(u", 80)"_s));
}

TEST_F(FrameTest, CopyClipboardContentCopiesWhenShown) {
    QWidget window;
    window.resize(800, 600);
    window.show();
    bool built = false;
    // Made without a parent and then handed to the toast. The builder passed in receives the text
    // and a parent for the label it returns.
    auto* content = new CopyClipboardContent(u"Artist - Title"_s, true,
                                             [&](const QString& text, QWidget* parent) {
                                                 built = text == u"Artist - Title"_s;
                                                 return new QLabel(u"links"_s, parent);
                                             });
    BuildContextX::toast(&window, content);
    // The clipboard is read after this, since the copy is tied to the content being shown and not
    // to its construction.
    settle();
    EXPECT_TRUE(built);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"Artist - Title"_s);
}

}  // namespace

// A tooltip guesses rich text from the text itself: outside text ("Harbour & Co <b>") must
// still read as it is, as a tooltip's label renders it.
TEST(WidgetXTest, ToolTipsShowOutsideTextAsItIs) {
    // The samples mix text that looks like a tag, bare ampersands and an entity that must not be
    // decoded, together with plain and empty text.
    for (const QString& text : {u"C++ <templates> & Tom & Jerry"_s, u"Harbour & Co <b>"_s,
                                u"<i>x</i> &amp; y"_s, u"plain"_s, u""_s}) {
        const QString tip = WidgetX::plainToolTip(text);
        QTextDocument shown;
        // Makes the same guess as Qt does for a tooltip. The helper may therefore return the text
        // unchanged or escaped, as long as the chosen branch ends in the original text.
        if (Qt::mightBeRichText(tip))
            shown.setHtml(tip);
        else
            shown.setPlainText(tip);
        EXPECT_EQ(shown.toPlainText(), text) << text.toStdString();
    }
}
