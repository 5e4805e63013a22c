#pragma once

#include "platform/state/provider.h"
#include "platform/state/state_manager.h"
#include "player/data/last_fm_credentials.h"

#include <QString>

#include <qcoro/qcorotask.h>

// Whether Last.fm is authorised, for the settings page, and the page's two scrobbling
// actions. Its operations hand back the service's task, so the page sees the failure.
class ExposeManager : public StateManager<bool> {
public:
    ExposeManager() : StateManager<bool>(false) {}

    // Ends when authorised; a time-out or a newer authorisation fails it.
    QCoro::Task<void> authorizeLastFm(LastFmCredentials credentials);
    QCoro::Task<void> initListenBrains(QString key);

protected:
    bool build(Ref& ref) override;
};

inline const Provider<ExposeManager> exposeManagerProvider{"exposeManagerProvider"};
