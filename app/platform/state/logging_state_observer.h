#pragma once

#include "platform/state/state_observer.h"

// The root scope's observer: logs every manager created, failed or disposed, tagged
// with its provider's name.
class LoggingStateObserver : public StateObserver {
public:
    void didAdd(const ProviderBase& provider, ManagerBase& manager) override;
    void providerDidFail(const ProviderBase& provider, std::exception_ptr error,
                         const QString& trace) override;
    void didDispose(const ProviderBase& provider) override;
};
