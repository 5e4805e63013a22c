#pragma once

#include "platform/lazy_service.h"
#include "platform/state/provider.h"
#include "platform/state/state_manager.h"
#include "player/data/last_fm_credentials.h"

#include <QString>

#include <memory>

#include <qcoro/qcorotask.h>

class ExposeService;
class LastfmService;

// Whether Last.fm is authorised, for the settings page, and the page's two scrobbling
// actions. Its operations hand back the service's task, so the page sees the failure.
class ExposeManager : public StateManager<bool> {
public:
    ExposeManager(LazyService<LastfmService> lastfm, LazyService<ExposeService> expose)
        : StateManager<bool>(false), lastfm_(std::move(lastfm)), expose_(std::move(expose)) {}
    static std::unique_ptr<ExposeManager> fromServices(ServiceRegistry& services);

    // Ends when authorised; a time-out or a newer authorisation fails it.
    QCoro::Task<void> authorizeLastFm(LastFmCredentials credentials);
    QCoro::Task<void> initListenBrains(QString key);

protected:
    bool build(Ref& ref) override;

private:
    LazyService<LastfmService> lastfm_;
    LazyService<ExposeService> expose_;
};

inline const Provider<ExposeManager> exposeManagerProvider{
    "exposeManagerProvider", Lifetime::keepAlive, &ExposeManager::fromServices};
