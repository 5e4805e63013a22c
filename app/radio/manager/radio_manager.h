#pragma once

#include "common/data/audio.h"
#include "common/data/radio_tag_record.h"
#include "platform/lazy_service.h"
#include "platform/state/state_scope.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

class RadioService;

// The connection to the radio directory: its state is the chosen host. Nothing connects
// before the first watch; the connection then lives as long as the scope. Every directory
// operation waits for it and fails with its error.
class RadioManager : public AsyncManager<QString> {
public:
    explicit RadioManager(LazyService<RadioService> radio) : radio_(std::move(radio)) {}
    // Built by the provider with the services of the scope's registry.
    static std::unique_ptr<RadioManager> fromServices(ServiceRegistry& services);

    // Loading, then the host of connectToServer: the same host while connected, a new
    // discovery after a failure.
    QCoro::Task<void> reconnect();

    // A starred station answers at once, even offline; others need the connection.
    QCoro::Task<std::optional<Audio>> getAudioByUUID(QString uuid);
    QCoro::Task<QList<RadioTagRecord>> loadTags();
    QCoro::Task<std::optional<Audio>> findSimilarStation(Audio station);
    // Stores the found station as starred.
    QCoro::Task<std::optional<Audio>> getStationByUrl(QString url);
    // From the database, without waiting for the connection.
    QCoro::Task<std::optional<QString>> getStationNameByUUID(QString uuid);
    QCoro::Task<std::optional<QString>> getStationImageByUUID(QString uuid);

protected:
    QCoro::Task<QString> build(Ref& ref) override;

private:
    std::shared_ptr<RadioService> radio();
    // Completes when the connection is there; fails with its error.
    QCoro::Task<void> connected();

    LazyService<RadioService> radio_;
    std::shared_ptr<RadioService> resolved_;
};

inline const Provider<RadioManager> radioManagerProvider{
    "radioManagerProvider", Lifetime::keepAlive, &RadioManager::fromServices};
