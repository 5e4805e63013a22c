/*
 * Checks that four things stay in step: the manager's selected page id, the id in the store, the
 * router's location and the shell navigator's stack of routes. A push without a builder moves the
 * location, while a push with one lays a detail page over the routed page and leaves the location
 * alone. Most tests read the manager from a scope overridden with a fake store and label pages,
 * then compare these values after a few pushes and pops. Later tests attach real views, to see
 * when page widgets are built and dropped, or save through the real preferences.
 */
#include "common/navigation/routing_manager.h"

#include "app/app_router_factory.h"
#include "app/shell_registrations.h"
#include "common/navigation/page_ids.h"
#include "platform/async.h"
#include "platform/router/navigator_view.h"
#include "platform/state/state_scope.h"
#include "support/fake_page_id_store.h"
#include "support/label_router.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Call start() first in each test that uses these helpers: until then `manager` is null, and
// shell() and location() go through it.
class RoutingManagerTest : public ::testing::Test {
protected:
    void start(std::optional<QString> saved = std::nullopt, bool labels = true) {
        store = std::make_shared<FakePageIdStore>(std::move(saved));
        // The override is in place before the read below, because that read builds the manager.
        // The lambda takes `store` at that moment, so the store is set earlier still.
        scope.overrideWith(routingManagerProvider, [this, labels] {
            return std::make_unique<RoutingManager>(
                store, labels ? RoutingManager::RouterFactory(&labelRouter)
                              : RoutingManager::RouterFactory());
        });
        manager = &scope.read(routingManagerProvider);
    }
    // Returns a builder and not a widget, so a view can make a fresh label each time it needs the
    // page.
    static RoutingManager::PageBuilder page(const QString& text) {
        return [text] { return new QLabel(text); };
    }
    Navigator& shell() { return manager->router().shell(); }
    QString location() { return manager->router().currentLocation(); }

    StateScope scope;
    std::shared_ptr<FakePageIdStore> store;
    // Points at the object held by `scope`; it is not deleted here.
    RoutingManager* manager = nullptr;
};

TEST_F(RoutingManagerTest, StartsOnTheSavedPage) {
    struct Case {
        std::optional<QString> saved;
        QString state;
        QString location;
    };
    // With nothing saved the search page opens. An id with a path of its own goes there, and
    // another id goes into the query of the general page, where a space becomes a plus: "My List"
    // gives "/page?id=My+List".
    const QList<Case> cases{
        {std::nullopt, u"searchPageId"_s, u"/search"_s},
        {u"newCustomContent"_s, u"newCustomContent"_s, u"/customContent"_s},
        {u"My List"_s, u"My List"_s, u"/page?id=My+List"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state.toStdString());
        // A scope for each case, so no manager or router is carried over from the one before.
        StateScope own;
        auto saved = std::make_shared<FakePageIdStore>(c.saved);
        own.overrideWith(routingManagerProvider, [saved] {
            return std::make_unique<RoutingManager>(saved, &createAppRouter);
        });
        RoutingManager& m = own.read(routingManagerProvider);
        EXPECT_EQ(m.state(), c.state);
        EXPECT_FALSE(m.canPop());  // no navigator before the router exists
        // The first call of router() creates the router, which is why canPop() is checked above
        // this line and not below it.
        EXPECT_EQ(m.router().currentLocation(), c.location);
        EXPECT_EQ(m.currentRouteName(), c.state);
        EXPECT_EQ(m.router().shell().depth(), 1);
        // Opening the start page must not save it, not even when the default was chosen because
        // nothing was stored.
        EXPECT_TRUE(saved->writes.isEmpty());
    }
}

// The push and pop rules, each scenario from a fresh start on "localAudio".
TEST_F(RoutingManagerTest, PushAndPopScenarios) {
    struct Step {
        // The kinds map to push() without a builder, with a builder, with a builder and the
        // replace flag, and to pop().
        enum Kind { push, pushDetail, replaceDetail, pop } kind;
        QString pageId;
    };
    struct Case {
        const char* name;
        QList<Step> steps;
        // Counts the routes in the shell, with the routed page as the lowest, so 1 means that no
        // detail page lies on top.
        int depth;
        QString state;
        QString location;
        // The detail page on top, if there is one. It is empty when the routed page is showing.
        std::optional<QString> tracked;
        // Empty when the scenario must not write to the store at all.
        QString lastWrite;
    };
    using S = Step;
    // In "three details then radio" the depth grows from 1 to 4, then the main page drops all
    // three details and moves the location, which leaves depth 1 at "/radio". In "replace over the
    // routed page" the detail takes the place of the only route: the depth stays 1 and the
    // location stays "/localAudio", yet the state is "b". An ampersand in an id is escaped as %26,
    // so it cannot end the query value.
    const QList<Case> cases{
        {"same main page does nothing",
         {{S::push, u"localAudio"_s}},
         1,
         u"localAudio"_s,
         u"/localAudio"_s,
         {},
         {}},
        {"same detail page does nothing",
         {{S::pushDetail, u"a"_s}, {S::pushDetail, u"a"_s}},
         2,
         u"a"_s,
         u"/localAudio"_s,
         u"a"_s,
         u"a"_s},
        {"main page", {{S::push, u"radio"_s}}, 1, u"radio"_s, u"/radio"_s, {}, u"radio"_s},
        {"content page without builder",
         {{S::push, u"rock & roll"_s}},
         1,
         u"rock & roll"_s,
         u"/page?id=rock+%26+roll"_s,
         {},
         u"rock & roll"_s},
        {"three details then radio",
         {{S::pushDetail, u"a"_s},
          {S::pushDetail, u"b"_s},
          {S::pushDetail, u"c"_s},
          {S::push, u"radio"_s}},
         1,
         u"radio"_s,
         u"/radio"_s,
         {},
         u"radio"_s},
        {"replace keeps the depth",
         {{S::pushDetail, u"a"_s}, {S::replaceDetail, u"b"_s}},
         2,
         u"b"_s,
         u"/localAudio"_s,
         u"b"_s,
         u"b"_s},
        {"replace over the routed page",
         {{S::replaceDetail, u"b"_s}},
         1,
         u"b"_s,
         u"/localAudio"_s,
         u"b"_s,
         u"b"_s},
        {"pop to the lower detail",
         {{S::pushDetail, u"a"_s}, {S::pushDetail, u"b"_s}, {S::pop, {}}},
         2,
         u"a"_s,
         u"/localAudio"_s,
         u"a"_s,
         u"a"_s},
        {"pop the last detail",
         {{S::pushDetail, u"a"_s}, {S::pop, {}}},
         1,
         u"localAudio"_s,
         u"/localAudio"_s,
         {},
         u"localAudio"_s},
        {"pop on a main page does nothing",
         {{S::pop, {}}},
         1,
         u"localAudio"_s,
         u"/localAudio"_s,
         {},
         {}},
        {"search from a detail page",
         {{S::pushDetail, u"a"_s}, {S::push, u"searchPageId"_s}},
         1,
         u"searchPageId"_s,
         u"/search"_s,
         {},
         u"searchPageId"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StateScope own;
        auto saved = std::make_shared<FakePageIdStore>(u"localAudio"_s);
        own.overrideWith(routingManagerProvider,
                         [saved] { return std::make_unique<RoutingManager>(saved, &labelRouter); });
        RoutingManager& m = own.read(routingManagerProvider);
        // Creates the router on "localAudio" before the first step, so that each scenario,
        // including the one that only pops, has a navigator to work on.
        m.router();
        for (const Step& s : c.steps) {
            switch (s.kind) {
                case S::push:
                    m.push(s.pageId);
                    break;
                case S::pushDetail:
                    m.push(s.pageId, page(s.pageId));
                    break;
                case S::replaceDetail:
                    m.push(s.pageId, page(s.pageId), true);
                    break;
                case S::pop:
                    m.pop();
                    break;
            }
        }
        EXPECT_EQ(m.router().shell().depth(), c.depth);
        EXPECT_EQ(m.state(), c.state);
        EXPECT_EQ(m.router().currentLocation(), c.location);
        EXPECT_EQ(m.trackedDetailName(), c.tracked);
        EXPECT_EQ(m.currentRouteName(), c.state);
        // last() needs a list that is not empty, so a run without writes is compared as an empty
        // string.
        EXPECT_EQ(saved->writes.isEmpty() ? QString() : saved->writes.last(), c.lastWrite);
        EXPECT_EQ(m.canPop(), c.depth > 1);
    }
}

TEST_F(RoutingManagerTest, SearchOnTheSearchLocationOnlyPopsTheDetailPage) {
    start(u"searchPageId"_s);
    // Asking for the router here also creates it, so opening the start page is not counted among
    // the moves.
    QSignalSpy moved(&manager->router(), &AppRouter::locationChanged);
    manager->push(u"a"_s, page(u"a"_s));
    manager->push(u"searchPageId"_s);
    EXPECT_EQ(shell().depth(), 1);
    // The location was "/search" all along, under the detail page, so uncovering it is enough and
    // no change is signalled.
    EXPECT_EQ(moved.count(), 0);
    EXPECT_EQ(manager->state(), u"searchPageId"_s);
    EXPECT_EQ(store->saved, u"searchPageId"_s);
}

TEST_F(RoutingManagerTest, AFailedWriteKeepsTheState) {
    start(u"radio"_s);
    manager->router();
    store->failWrites = true;
    manager->push(u"podcasts"_s);
    EXPECT_EQ(location(), u"/podcasts"_s);  // the location moves regardless
    // The state changes only once the write has succeeded. After a failure the two therefore
    // differ: the router shows "/podcasts" while the selected id is still "radio".
    EXPECT_EQ(manager->state(), u"radio"_s);
    EXPECT_EQ(store->saved, u"radio"_s);
}

TEST_F(RoutingManagerTest, WithoutAnIdTheSavedOneIsReadAgain) {
    start(u"radio"_s);
    // Changed behind the manager's back, so only a new read of the store can bring this id into
    // the state.
    store->saved = u"podcasts"_s;
    awaitSync(manager->setSelectedPageId(std::nullopt));
    EXPECT_EQ(manager->state(), u"podcasts"_s);
    // An emptied store leads to the same default as a first start.
    store->saved.reset();
    awaitSync(manager->setSelectedPageId(std::nullopt));
    EXPECT_EQ(manager->state(), u"searchPageId"_s);
    EXPECT_TRUE(store->writes.isEmpty());
}

TEST_F(RoutingManagerTest, ARemovedDetailPageUncoversTheOneBelow) {
    start(u"radio"_s);
    manager->push(u"x"_s);  // creates the router at "radio"'s neighbour
    manager->push(u"a"_s, page(u"a"_s));
    manager->push(u"b"_s, page(u"b"_s));
    // Removing a route that is not the tracked one changes nothing.
    shell().removeRoute(shell().routeAt(1)->id);
    // The stack was x, a, b. Taking "a" out from under "b" leaves "b" on top, so neither the page
    // shown nor the state changes.
    EXPECT_EQ(manager->state(), u"b"_s);
    shell().removeRoute(shell().top()->id);
    // "a" is already gone, so removing "b" uncovers the routed page "x" and no detail is tracked
    // any more.
    EXPECT_EQ(manager->state(), u"x"_s);
    EXPECT_EQ(manager->trackedDetailName(), std::nullopt);
}

TEST_F(RoutingManagerTest, APopGuardMayRefuse) {
    start(u"radio"_s);
    manager->router();
    QWidget owner;
    manager->push(u"a"_s, page(u"a"_s));
    bool allow = false;
    // The guard captures the flag by reference, so the same guard refuses the first pop and lets
    // the second one through. A refused pop has to leave both the depth and the state as they
    // were.
    shell().addPopGuard(shell().top()->id, &owner, [&allow] { return allow; });
    manager->pop();
    EXPECT_EQ(shell().depth(), 2);
    EXPECT_EQ(manager->state(), u"a"_s);
    allow = true;
    manager->pop();
    EXPECT_EQ(shell().depth(), 1);
    EXPECT_EQ(manager->state(), u"radio"_s);
}

TEST_F(RoutingManagerTest, PopFallsBackToTheRootNavigator) {
    start(u"radio"_s);
    // A dialog lies on the root navigator, above the shell. The shell holds just its routed page
    // here, so pop() has nothing to remove there and has to turn to the root.
    Navigator& root = manager->router().root();
    Route dialog;
    dialog.name = u"dialog"_s;
    dialog.opaque = false;
    root.push(dialog);
    EXPECT_TRUE(manager->canPop());
    manager->pop();
    EXPECT_EQ(root.depth(), 1);
    EXPECT_FALSE(manager->canPop());
}

// Routed pages stay while covered; detail pages are dropped while covered and rebuilt when
// uncovered; a new view over the same router shows the same stack.
TEST_F(RoutingManagerTest, ViewsKeepRoutedPagesAndRebuildDetailPages) {
    start(u"radio"_s);
    // Counts how often a detail page is built, which tells a rebuilt page from a kept one even
    // though both show the same text.
    int builds = 0;
    auto counted = [&builds](const QString& text) {
        return [&builds, text]() -> QWidget* {
            ++builds;
            return new QLabel(text);
        };
    };
    auto view = std::make_unique<NavigatorView>(&shell());
    // A QPointer turns null when its widget is deleted, so these pointers show later which pages
    // were kept and which were dropped.
    QPointer<QWidget> routed = view->topWidget();
    ASSERT_TRUE(routed);
    manager->push(u"a"_s, counted(u"a"_s));
    QPointer<QWidget> a = view->topWidget();
    manager->push(u"b"_s, counted(u"b"_s));
    settle();
    EXPECT_TRUE(routed);  // kept, hidden
    EXPECT_FALSE(routed->isVisibleTo(view.get()));
    EXPECT_FALSE(a);  // dropped while covered
    EXPECT_EQ(builds, 2);
    manager->pop();
    settle();
    ASSERT_TRUE(view->topWidget());
    EXPECT_EQ(qobject_cast<QLabel*>(view->topWidget())->text(), u"a"_s);
    EXPECT_EQ(builds, 3);  // a rebuilt

    view.reset();  // the widget tree goes; the router stays
    settle();
    // The stack belongs to the router and not to the view, so a second view finds both routes and
    // builds the upper page from its stored builder.
    NavigatorView again(&shell());
    EXPECT_EQ(shell().depth(), 2);
    ASSERT_TRUE(again.topWidget());
    EXPECT_EQ(qobject_cast<QLabel*>(again.topWidget())->text(), u"a"_s);
    manager->pop();
    settle();
    EXPECT_EQ(qobject_cast<QLabel*>(again.topWidget())->text(), u"radio"_s);
    EXPECT_EQ(NavigatorView::navigatorOf(again.topWidget()), &shell());
}

TEST_F(RoutingManagerTest, GoingToTheSamePageKeepsItsWidget) {
    start(u"x"_s);
    NavigatorView view(&shell());
    QPointer<QWidget> first = view.topWidget();
    manager->router().go(u"/page?id=x"_s);
    settle();
    EXPECT_EQ(view.topWidget(), first.data());
    // Here "/" leads to the page the router started on, not to the search page.
    manager->router().go(u"/"_s);  // back to the initial location
    EXPECT_EQ(location(), u"/page?id=x"_s);
    manager->push(u"radio"_s);
    settle();
    // Moving to another main page replaces the routed page, and its widget goes with it.
    EXPECT_FALSE(first);
}

}  // namespace

#include "platform/service_registry.h"
#include "settings/settings_test_util.h"
#include "support/wait.h"

namespace {

// Through the real preferences file: a selection is saved and the next start opens there.
TEST(RoutingManagerSettingsTest, TheSelectionIsSavedInThePreferences) {
    SettingsFixture settings;
    ServiceRegistry::instance().registerInstance<SettingsService>(settings.service);
    ShellRegistrations::registerRouting(ServiceRegistry::instance());
    {
        // The inner block ends the scope together with its manager, so the second half can learn
        // the selection only from what was saved.
        StateScope scope;
        RoutingManager& m = scope.read(routingManagerProvider);
        EXPECT_EQ(m.state(), u"searchPageId"_s);
        m.push(u"newCustomContent"_s);
        // The state follows once the write to the preferences is done, so it is polled.
        QTRY_COMPARE(m.state(), u"newCustomContent"_s);
    }
    settings.open();  // read the file again
    ServiceRegistry::instance().registerInstance<SettingsService>(settings.service);
    ShellRegistrations::registerRouting(ServiceRegistry::instance());
    {
        StateScope scope;
        RoutingManager& m = scope.read(routingManagerProvider);
        EXPECT_EQ(m.state(), u"newCustomContent"_s);
        EXPECT_EQ(m.router().currentLocation(), u"/customContent"_s);
    }
    // This test has no fixture to clean up after it, and the registry would carry its services
    // into the next test.
    ServiceRegistry::instance().reset();
}

}  // namespace

namespace {

// Has no behaviour of its own; the test only asks whether the scope holds it.
class Counter : public StateManager<int> {};
const Provider<Counter> detailOnlyProvider{"detailOnlyProvider", Lifetime::autoDispose};

// A detail page's auto-dispose managers go while another page covers it and come back
// when it is uncovered.
TEST_F(RoutingManagerTest, ACoveredDetailPageLetsItsManagersGo) {
    start(u"radio"_s);
    NavigatorView view(&shell());
    manager->push(u"a"_s, [this] {
        auto* page = new QLabel(u"a"_s);
        // The label is passed as the watcher, so the watch ends with the widget. Covering "a"
        // deletes the label and with it the last watch, which lets the manager go; popping "b"
        // runs this builder again and the watch starts anew.
        scope.watch(detailOnlyProvider, static_cast<QObject*>(page), [] {});
        return page;
    });
    settle();
    EXPECT_TRUE(scope.contains(detailOnlyProvider));
    manager->push(u"b"_s, page(u"b"_s));
    settle();
    EXPECT_FALSE(scope.contains(detailOnlyProvider));
    manager->pop();
    settle();
    EXPECT_TRUE(scope.contains(detailOnlyProvider));
}

}  // namespace

namespace {

// Going somewhere directly drops the detail pages and selects the new location's page.
TEST_F(RoutingManagerTest, GoingSomewhereDropsTheDetailPages) {
    start(u"radio"_s);
    manager->router();
    manager->push(u"a"_s, page(u"a"_s));
    manager->push(u"b"_s, page(u"b"_s));
    // Goes through the router and past push(), so the manager has to notice the move by itself.
    // The depth falls from 3 to 1, and the state must not stay on "b".
    manager->router().go(u"/podcasts"_s);
    EXPECT_EQ(shell().depth(), 1);
    EXPECT_EQ(manager->trackedDetailName(), std::nullopt);
    EXPECT_EQ(manager->state(), u"podcasts"_s);
    EXPECT_EQ(manager->currentRouteName(), u"podcasts"_s);
}

}  // namespace
