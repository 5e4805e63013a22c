/*
 * Forwards creation, failure and disposal of managers to the Logger under the provider's name;
 * creation and disposal share one call, told apart by the false passed on disposal.
 */
#include "platform/state/logging_state_observer.h"

#include "platform/logger.h"
#include "platform/state/provider_base.h"

void LoggingStateObserver::didAdd(const ProviderBase& provider, ManagerBase&) {
    Logger::o(provider.name());
}

void LoggingStateObserver::providerDidFail(const ProviderBase& provider, std::exception_ptr error,
                                           const QString& trace) {
    Logger::e(error, provider.name(), trace);
}

void LoggingStateObserver::didDispose(const ProviderBase& provider) {
    Logger::o(provider.name(), false);
}
