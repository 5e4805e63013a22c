/*
 * Mirrors the Last.fm authorisation as a boolean state and passes the two scrobbling actions on to
 * ExposeService. build() follows isAuthorizedChanged, so a finished authorisation reaches the
 * state through that signal, not from authorizeLastFm().
 */
#include "player/manager/expose_manager.h"

#include "platform/state/ref.h"
#include "player/service/scrobbling/expose_service.h"
#include "player/service/scrobbling/lastfm_service.h"

#include <QObject>

std::unique_ptr<ExposeManager> ExposeManager::fromServices(ServiceRegistry& services) {
    return std::make_unique<ExposeManager>(LazyService<LastfmService>::in(services),
                                           LazyService<ExposeService>::in(services));
}

bool ExposeManager::build(Ref& ref) {
    const auto lastfm = lastfm_.get();
    const auto connection = QObject::connect(lastfm.get(), &LastfmService::isAuthorizedChanged,
                                             this, [this](bool value) { setState(value); });
    // Without this, a rebuild would add a second connection, and one signal would set the state
    // twice.
    ref.onDispose([connection] { QObject::disconnect(connection); });
    return lastfm->isAuthorized();
}

QCoro::Task<void> ExposeManager::authorizeLastFm(LastFmCredentials credentials) {
    return expose_->authorizeLastFm(credentials.apiKey, credentials.apiSecret);
}

QCoro::Task<void> ExposeManager::initListenBrains(QString key) {
    return expose_->initListenBrains(std::move(key));
}
