#pragma once

#include <memory>

#include <qcoro/qcorotask.h>

class PreferencesStore;

// The platform's preferences store, loaded.
class PreferencesModule {
public:
    QCoro::Task<std::shared_ptr<PreferencesStore>> preferences() const;
};
