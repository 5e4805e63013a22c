#pragma once

#include "platform/clock.h"
#include "platform/state/state_scope.h"

#include <QString>

#include <chrono>
#include <optional>
#include <utility>

// The cover-art address of one stream title, or none: none in data-saving mode (no request
// then) and for an empty title. Switching data-saving mode rebuilds every live member.
class OnlineArtManager : public AsyncManager<std::optional<QString>> {
public:
    // A title the history and the player show together, or again soon, is looked up once.
    static constexpr Millis cacheTime = std::chrono::seconds(600);

    explicit OnlineArtManager(std::optional<QString> title) : title_(std::move(title)) {}

protected:
    QCoro::Task<std::optional<QString>> build(Ref& ref) override;

private:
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
         [](const std::optional<QString>& title) {
             return title.value_or(QStringLiteral("null"));
         }}};
