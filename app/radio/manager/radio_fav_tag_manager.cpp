/*
 * Keeps the favourite tags as state, with the radio service as their source: a toggle writes
 * there, reads the whole set back and publishes it.
 */
#include "radio/manager/radio_fav_tag_manager.h"

#include "platform/service_registry.h"
#include "radio/service/radio_service.h"

#include <QPointer>

std::unique_ptr<RadioFavTagManager> RadioFavTagManager::fromServices(ServiceRegistry& services) {
    return std::make_unique<RadioFavTagManager>(LazyService<RadioService>::in(services));
}

QCoro::Task<QStringList> RadioFavTagManager::build(Ref&) {
    return radio_.get()->getFavRadioTags();
}

QCoro::Task<void> RadioFavTagManager::toggleFavRadioTag(QString name) {
    // The coroutine can outlast this manager, so the guard is tested after the last wait, just
    // before setData.
    QPointer<QObject> alive(this);
    auto service = radio_.get();
    auto toggling = service->toggleFavRadioTag(std::move(name));
    co_await std::move(toggling);
    auto reading = service->getFavRadioTags();
    QStringList tags = co_await std::move(reading);
    if (alive) setData(std::move(tags));
}
