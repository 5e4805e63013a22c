#pragma once

#include <memory>

#include <qcoro/qcorotask.h>

class PreferencesStore;

// The platform's key-value preferences store, loaded.
class PreferencesPlugin {
public:
    virtual ~PreferencesPlugin() = default;
    virtual QCoro::Task<std::shared_ptr<PreferencesStore>> load() = 0;
};
