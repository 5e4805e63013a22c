#include "player/manager/expose_manager.h"

#include "platform/service_registry.h"
#include "platform/state/ref.h"
#include "player/service/scrobbling/expose_service.h"
#include "player/service/scrobbling/lastfm_service.h"

#include <QObject>

bool ExposeManager::build(Ref& ref) {
    const auto lastfm = ServiceRegistry::instance().get<LastfmService>();
    const auto connection = QObject::connect(lastfm.get(), &LastfmService::isAuthorizedChanged,
                                             this, [this](bool value) { setState(value); });
    ref.onDispose([connection] { QObject::disconnect(connection); });
    return lastfm->isAuthorized();
}

QCoro::Task<void> ExposeManager::authorizeLastFm(LastFmCredentials credentials) {
    return ServiceRegistry::instance().get<ExposeService>()->authorizeLastFm(credentials.apiKey,
                                                                             credentials.apiSecret);
}

QCoro::Task<void> ExposeManager::initListenBrains(QString key) {
    return ServiceRegistry::instance().get<ExposeService>()->initListenBrains(std::move(key));
}
