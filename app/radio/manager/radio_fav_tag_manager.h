#pragma once

#include "platform/lazy_service.h"
#include "platform/state/state_scope.h"

#include <QString>
#include <QStringList>

#include <memory>

class RadioService;

// The favourite tags, in the order they were added (the radio page's tag grid, the search
// page's tag field). Lives as long as the scope.
class RadioFavTagManager : public AsyncManager<QStringList> {
public:
    explicit RadioFavTagManager(LazyService<RadioService> radio) : radio_(std::move(radio)) {}
    // Built by the provider with the services of the scope's registry.
    static std::unique_ptr<RadioFavTagManager> fromServices(ServiceRegistry& services);

    // Adds the tag, exactly as written, or removes it; then reads the set again. A failure
    // leaves the state as it was and reaches the caller.
    QCoro::Task<void> toggleFavRadioTag(QString name);

protected:
    QCoro::Task<QStringList> build(Ref& ref) override;

private:
    LazyService<RadioService> radio_;
};

inline const Provider<RadioFavTagManager> radioFavTagManagerProvider{
    "radioFavTagManagerProvider", Lifetime::keepAlive, &RadioFavTagManager::fromServices};
