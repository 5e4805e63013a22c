#pragma once

#include <QString>

#include <exception>

class ManagerBase;
class ProviderBase;

// Told about the life of every manager of a scope.
class StateObserver {
public:
    virtual ~StateObserver() = default;
    // A manager was created (before its first build).
    virtual void didAdd(const ProviderBase& provider, ManagerBase& manager) {}
    // A build threw, or an AsyncManager went to its error state.
    virtual void providerDidFail(const ProviderBase& provider, std::exception_ptr error,
                                 const QString& trace) {}
    // A manager was dropped.
    virtual void didDispose(const ProviderBase& provider) {}
};
