#pragma once

#include "platform/clock.h"
#include "platform/lazy_service.h"
#include "platform/state/state_scope.h"

#include <QString>

#include <chrono>
#include <memory>
#include <optional>
#include <utility>

class OnlineArtService;

// The cover-art address of one stream title, or none: none in data-saving mode (no request
// then) and for an empty title. Switching data-saving mode rebuilds every live member.
class OnlineArtManager : public AsyncManager<std::optional<QString>> {
public:
    // A title the history and the player show together, or again soon, is looked up once.
    static constexpr Millis cacheTime = std::chrono::seconds(600);

    // Without settings (`watchDataSafeMode` false) every title is looked up.
    OnlineArtManager(LazyService<OnlineArtService> service, bool watchDataSafeMode,
                     std::optional<QString> title)
        : service_(std::move(service)),
          watchDataSafeMode_(watchDataSafeMode),
          title_(std::move(title)) {}
    // Built by the provider with the services of the scope's registry.
    static std::unique_ptr<OnlineArtManager> fromServices(ServiceRegistry& services,
                                                          const std::optional<QString>& title);

protected:
    QCoro::Task<std::optional<QString>> build(Ref& ref) override;

private:
    LazyService<OnlineArtService> service_;
    bool watchDataSafeMode_;
    std::optional<QString> title_;
};

inline const Family<OnlineArtManager, std::optional<QString>> onlineArtManagerProvider{
    "onlineArtManagerProvider",
    Lifetime::autoDispose,
    {.key =
         [](const std::optional<QString>& title) {
             return FamilyKey(std::pair(title.has_value(), title.value_or(QString())));
         },
     .print =
         [](const std::optional<QString>& title) { return title.value_or(QStringLiteral("null")); },
     .createFrom = &OnlineArtManager::fromServices}};
