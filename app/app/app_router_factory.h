#pragma once

#include "platform/router/app_router.h"

#include <QList>
#include <QString>

#include <memory>

// The labels of the two navigators: the router's own (the shell and overlays) and the
// shell's (routed pages and the detail pages over them).
inline const QString rootNavigatorKey = QStringLiteral("rootNavigatorKey");
inline const QString shellNavigatorKey = QStringLiteral("shellNavigatorKey");

// The application's router: one shell route framed by MasterDetailShell; inside it "/"
// (redirecting to the initial location), the fixed locations and "/page", each a
// page keyed by its page id showing MasterItemPage, without transitions.
std::unique_ptr<AppRouter> createAppRouter(const QString& initialLocation,
                                           QList<NavigatorObserver*> observers);
