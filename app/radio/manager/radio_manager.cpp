/*
 * Holds the connection to the radio directory as its state and runs directory requests over it.
 * Both build and reconnect get that state from connectToServer. Tag loading, the similar-station
 * search, the URL lookup and the second step of the UUID lookup first wait for it, so a failed
 * connection reaches their callers as an error. The name and image lookups go straight to the
 * service without that wait.
 */
#include "radio/manager/radio_manager.h"

#include "platform/service_registry.h"
#include "radio/service/radio_service.h"

#include <utility>

namespace {
// Takes the future by value, so the coroutine holds it itself and needs no manager while waiting.
// The connection's string is dropped; only completion or failure passes on.
QCoro::Task<void> awaitRadioConnection(Future<QString> connection) {
    co_await connection;
}
}  // namespace

std::unique_ptr<RadioManager> RadioManager::fromServices(ServiceRegistry& services) {
    return std::make_unique<RadioManager>(LazyService<RadioService>::in(services));
}

std::shared_ptr<RadioService> RadioManager::radio() {
    // Resolved on first use and then kept, so later calls share one service.
    if (!resolved_) resolved_ = radio_.get();
    return resolved_;
}

QCoro::Task<QString> RadioManager::build(Ref&) {
    auto service = radio();
    auto connecting = service->connectToServer();
    co_return co_await std::move(connecting);
}

QCoro::Task<void> RadioManager::reconnect() {
    auto service = radio();
    setLoading();
    // Captures the service by value, so the attempt does not go through this manager.
    auto connect = [service]() { return service->connectToServer(); };
    auto settling = guard(std::move(connect));
    co_await std::move(settling);
}

QCoro::Task<void> RadioManager::connected() {
    return awaitRadioConnection(future());
}

// After each co_await below only the local copy of the service is used: the scope may have
// dropped this manager meanwhile.

QCoro::Task<std::optional<Audio>> RadioManager::getAudioByUUID(QString uuid) {
    auto service = radio();
    // This lookup runs before any wait for the connection, so a station it finds is returned even
    // when connecting fails. The uuid is copied, not moved, because the second lookup needs it.
    auto reading = service->getAudioByUUID(uuid, true);
    std::optional<Audio> stored = co_await std::move(reading);
    if (stored) co_return stored;
    auto waiting = connected();
    co_await std::move(waiting);
    auto asking = service->getAudioByUUID(uuid, false);
    co_return co_await std::move(asking);
}

QCoro::Task<QList<RadioTagRecord>> RadioManager::loadTags() {
    auto service = radio();
    auto waiting = connected();
    co_await std::move(waiting);
    auto loading = service->loadTags();
    co_return co_await std::move(loading);
}

QCoro::Task<std::optional<Audio>> RadioManager::findSimilarStation(Audio station) {
    auto service = radio();
    auto waiting = connected();
    co_await std::move(waiting);
    auto finding = service->findSimilarStation(std::move(station));
    co_return co_await std::move(finding);
}

QCoro::Task<std::optional<Audio>> RadioManager::getStationByUrl(QString url) {
    auto service = radio();
    auto waiting = connected();
    co_await std::move(waiting);
    auto asking = service->getAudioByUrl(std::move(url));
    co_return co_await std::move(asking);
}

QCoro::Task<std::optional<QString>> RadioManager::getStationNameByUUID(QString uuid) {
    // Hands on the service's own task, so nothing of this manager is used after the return.
    return radio()->getStationNameByUUID(std::move(uuid));
}

QCoro::Task<std::optional<QString>> RadioManager::getStationImageByUUID(QString uuid) {
    return radio()->getStationImageByUUID(std::move(uuid));
}
