/*
 * Keeps the selected page id, the router and the name of the tracked detail page in step. Routed
 * pages go through the router's location, while detail pages go onto the shell navigator, whose
 * observer callbacks then record and select them. Selecting writes the store first and changes the
 * state only once the write has succeeded. The router is created lazily from the state, and a
 * detail page cannot be pushed until it exists.
 */
#include "common/navigation/routing_manager.h"

#include "common/navigation/page_ids.h"
#include "platform/async.h"
#include "platform/service_registry.h"
#include "platform/state/state_scope.h"

#include <QPointer>

using namespace Qt::StringLiterals;

const Provider<RoutingManager> routingManagerProvider{
    "routingManagerProvider", Lifetime::keepAlive, [](ServiceRegistry& services) {
        const auto dependencies = services.get<RoutingDependencies>();
        return std::make_unique<RoutingManager>(dependencies->store, dependencies->routerFactory);
    }};

RoutingManager* routingManagerIn(StateScope& scope) {
    if (!scope.contains(routingManagerProvider)) return nullptr;
    return &scope.read(routingManagerProvider);
}

RoutingManager::RoutingManager(std::shared_ptr<SelectedPageIdStore> store,
                               RouterFactory routerFactory)
    : store_(std::move(store)), routerFactory_(std::move(routerFactory)) {}

RoutingManager::~RoutingManager() {
    // The navigators would tell a half-destroyed observer about their teardown otherwise.
    if (router_) {
        router_->root().removeObserver(this);
        router_->shell().removeObserver(this);
    }
}

QString RoutingManager::savedPageId() const {
    const std::optional<QString> saved = store_ ? store_->read() : std::nullopt;
    return saved.value_or(PageIds::search);
}

QString RoutingManager::build(Ref&) {
    return savedPageId();
}

AppRouter& RoutingManager::router() {
    // The state is read only at creation; later selections do not rebuild the router. Because this
    // object is handed over as an observer, the destructor has to detach it.
    if (!router_) router_ = routerFactory_(locationForPageId(state()), {this});
    return *router_;
}

bool RoutingManager::canPop() const {
    if (!router_) return false;
    return router_->shell().canPop() || router_->root().canPop();
}

QString RoutingManager::currentRouteName() const {
    if (tracked_) return *tracked_;
    // Before the router exists, the state stands in, being the id the router would open with.
    if (!router_) return state();
    return pageIdForLocation(router_->currentLocation());
}

void RoutingManager::push(const QString& pageId, PageBuilder builder, bool replace) {
    if (pageId == currentRouteName()) return;
    if (pageId == PageIds::search || !builder) {
        AppRouter& r = router();
        // Popping can call back into the observer methods, which set tracked_ and select uncovered
        // pages. The reset and the selection therefore come afterwards, so that the requested page
        // is selected last.
        if (r.shell().canPop()) r.shell().popUntilFirst();
        tracked_.reset();
        select(pageId);
        const QString location = locationForPageId(pageId);
        // Search is routed only when the current path differs from its location; other ids are
        // routed even if their location is already current.
        if (pageId != PageIds::search || AppRouter::pathOf(r.currentLocation()) != location)
            r.go(location);
        return;
    }
    // A detail page needs the shell navigator, which exists with the router.
    if (!router_) return;
    Route route;
    route.name = pageId;
    route.build = std::move(builder);
    route.maintainState = false;
    // Neither branch records the name here: didReplace and didPush set tracked_ and select the
    // page when the navigator reports the change.
    if (replace) {
        router_->shell().replaceTop(std::move(route));
    } else {
        router_->shell().push(std::move(route));
    }
}

void RoutingManager::pop() {
    if (!router_) return;
    if (router_->shell().canPop()) {
        router_->shell().maybePop();
    } else if (router_->root().canPop()) {
        router_->root().maybePop();
    }
}

QCoro::Task<void> RoutingManager::setSelectedPageId(std::optional<QString> pageId) {
    if (!pageId) {
        setState(savedPageId());
        co_return;
    }
    // The manager can be destroyed while the write is pending, so this guard is taken before the
    // wait and tested before a member is used again.
    QPointer<ManagerBase> alive(this);
    // Having no store counts as a failed write, which leaves the state unchanged.
    const bool written = store_ ? co_await store_->write(*pageId) : false;
    if (!alive) co_return;
    if (!written) {
        Logger::w(u"The selected page id was not saved: "_s + *pageId, u"RoutingManager"_s);
        co_return;
    }
    setState(*pageId);
}

void RoutingManager::select(const QString& pageId) {
    detachLogged(setSelectedPageId(pageId), u"RoutingManager"_s);
}

// Follows the route left on top. When the last detail page over /radio closes, tracked_ is cleared
// and the location gives "radio" as the selection.
void RoutingManager::followUncovered(const Route* top) {
    if (top && top->isDetail()) {
        tracked_ = top->name;
        select(top->name);
        return;
    }
    tracked_.reset();
    // router_ stays null until routerFactory_ has returned, so a callback arriving during
    // construction selects nothing.
    if (router_) select(pageIdForLocation(router_->currentLocation()));
}

void RoutingManager::didPush(const Route& route, const Route*) {
    if (!route.isDetail()) return;
    tracked_ = route.name;
    select(route.name);
}

void RoutingManager::didPop(const Route&, const Route* newTop) {
    followUncovered(newTop);
}

void RoutingManager::didRemove(const Route& route, const Route* below) {
    // Removing a covered page with another name must not move the selection away from the page on
    // top.
    if (!tracked_ || route.name != *tracked_) return;
    followUncovered(below);
}

void RoutingManager::didReplace(const Route* newRoute, const Route*) {
    if (!newRoute || !newRoute->isDetail()) return;
    tracked_ = newRoute->name;
    select(newRoute->name);
}
