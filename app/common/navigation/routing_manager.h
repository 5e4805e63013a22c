#pragma once

#include "common/navigation/selected_page_id_store.h"
#include "platform/router/app_router.h"
#include "platform/router/navigator_observer.h"
#include "platform/state/provider.h"
#include "platform/state/state_manager.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

class QWidget;
class StateScope;

// The one way views navigate. Its state is the selected page id (the side panel's
// highlight), saved under "selectedPageId" so the application reopens where the user left.
// It observes both navigators to follow detail pages pushed, popped, removed or replaced.
class RoutingManager : public StateManager<QString>, public NavigatorObserver {
public:
    using PageBuilder = std::function<QWidget*()>;
    using RouterFactory = std::function<std::unique_ptr<AppRouter>(const QString& initialLocation,
                                                                   QList<NavigatorObserver*>)>;

    RoutingManager(std::shared_ptr<SelectedPageIdStore> store, RouterFactory routerFactory);
    ~RoutingManager() override;

    // Created at the first call from the state at that moment, then kept.
    AppRouter& router();
    bool hasRouter() const { return router_ != nullptr; }

    // Shows a page by id. Without a builder: back to the shell's routed page, selected and
    // routed to its location. With one: a detail page named `pageId` built by `builder` on
    // the shell navigator, replacing the top route when `replace` is true. Nothing when
    // `pageId` is the current route's name.
    void push(const QString& pageId, PageBuilder builder = {}, bool replace = false);
    // Pops the shell navigator, else the root navigator; the top route's guards may refuse.
    void pop();
    bool canPop() const;
    // The detail page on top, else the page id of the router's location.
    QString currentRouteName() const;
    const std::optional<QString>& trackedDetailName() const { return tracked_; }

    // Saves the id, then makes it the state (a failed write leaves the state); without an
    // id the saved one is read again, writing nothing.
    QCoro::Task<void> setSelectedPageId(std::optional<QString> pageId);

    void didPush(const Route& route, const Route* previous) override;
    void didPop(const Route& route, const Route* newTop) override;
    void didRemove(const Route& route, const Route* below) override;
    void didReplace(const Route* newRoute, const Route* oldRoute) override;

protected:
    QString build(Ref& ref) override;

private:
    QString savedPageId() const;
    void select(const QString& pageId);
    void followUncovered(const Route* top);

    std::shared_ptr<SelectedPageIdStore> store_;
    RouterFactory routerFactory_;
    std::unique_ptr<AppRouter> router_;
    std::optional<QString> tracked_;
};

// What the provider builds the routing manager from: the shell registers the saved page id's
// store and the application's router.
struct RoutingDependencies {
    std::shared_ptr<SelectedPageIdStore> store;
    RoutingManager::RouterFactory routerFactory;
};

// Built from the registry's RoutingDependencies.
extern const Provider<RoutingManager> routingManagerProvider;

// The scope's routing manager once something built it (the application does before its
// first page), else null: a page shown without the application has nowhere to go.
RoutingManager* routingManagerIn(StateScope& scope);
