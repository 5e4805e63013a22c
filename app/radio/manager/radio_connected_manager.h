#pragma once

#include "radio/manager/radio_manager.h"

#include <utility>

// A manager of directory data: its build waits for the connection, so it starts over on a
// reconnect and fails with the connection's error, then asks RadioManager.
template <typename T>
class RadioConnectedManager : public AsyncManager<T> {
protected:
    virtual QCoro::Task<T> ask(RadioManager& radio) = 0;

    QCoro::Task<T> build(Ref& ref) override {
        auto connection = ref.watchFuture(radioManagerProvider);
        co_await connection;
        auto asking = ask(ref.read(radioManagerProvider));
        co_return co_await std::move(asking);
    }
};
