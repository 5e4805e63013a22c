/*
 * Fills a router configuration and builds the router from it. The page callback turns a location
 * into a route, and the shell callback builds the frame around the routed view. Both ask for the
 * root state scope when they run, not when the router is created, so it must exist by then.
 */
#include "app/app_router_factory.h"

#include "app/master_detail_shell.h"
#include "app/master_item_page.h"
#include "common/navigation/page_ids.h"
#include "platform/state/state_scope.h"

std::unique_ptr<AppRouter> createAppRouter(const QString& initialLocation,
                                           QList<NavigatorObserver*> observers) {
    AppRouter::Config config;
    config.initialLocation = initialLocation;
    config.observers = std::move(observers);
    config.rootLabel = rootNavigatorKey;
    config.shellLabel = shellNavigatorKey;
    config.page = [](const QString& location) {
        // "/page" without an id, like any unknown location, is the search page.
        const QString pageId = pageIdForLocation(location);
        // Locations that map to the same page id share one key, while the name keeps each one's
        // own path.
        Route route;
        route.name = AppRouter::pathOf(location);
        route.key = pageId;
        route.build = [pageId]() -> QWidget* {
            return new MasterItemPage(StateScope::root(), pageId);
        };
        return route;
    };
    config.shell = [](AppRouter& router, QWidget* shellView) -> QWidget* {
        return new MasterDetailShell(StateScope::root(), router, shellView);
    };
    return std::make_unique<AppRouter>(std::move(config));
}
