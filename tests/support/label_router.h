#pragma once

#include "app/app_router_factory.h"
#include "common/navigation/page_ids.h"

#include <QLabel>

// A router whose routed pages are plain labels named by their page id, without the shell, so
// views can be built and routed without the application's pages.
inline std::unique_ptr<AppRouter> labelRouter(const QString& initialLocation,
                                              QList<NavigatorObserver*> observers) {
    AppRouter::Config config;
    config.initialLocation = initialLocation;
    config.observers = std::move(observers);
    config.rootLabel = rootNavigatorKey;
    config.shellLabel = shellNavigatorKey;
    config.page = [](const QString& location) {
        Route route;
        route.name = AppRouter::pathOf(location);
        route.key = pageIdForLocation(location);
        route.build = [key = route.key] { return new QLabel(key); };
        return route;
    };
    return std::make_unique<AppRouter>(std::move(config));
}
