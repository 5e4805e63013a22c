#pragma once

#include "radio_test_util.h"

#include "platform/state/state_scope.h"

// The radio fixture with the service in the registry, where managers fetch it, and a state
// scope of the test's own.
class RadioScopeTest : public RadioTest {
protected:
    std::shared_ptr<RadioService> radio;
    std::unique_ptr<StateScope> scope;

    void start() {
        RadioEndpoints e = endpoints();
        // Servers that come up later, when the test recovers from being offline, are found too.
        e.hostBaseUrl = [this](const QString& host) {
            return bases.value(host, QUrl(u"http://127.0.0.1:9"_s));
        };
        radio = std::make_shared<RadioService>(dao, std::make_shared<QNetworkAccessManager>(), e,
                                               [this](qsizetype count) { return pick(count); });
        ServiceRegistry::instance().registerInstance(radio);
        scope = std::make_unique<StateScope>();
    }

    void TearDown() override {
        scope.reset();
        radio.reset();
        RadioTest::TearDown();
    }

    // Discovery fails at once: the resolver drops every connection.
    void offline() {
        resolver->setFallback(
            [](const LoopbackRequest&) { return LoopbackResponse::dropConnection(); });
    }

    // The settled value of a loading manager.
    template <typename M>
    typename M::Value settled(const Provider<M>& provider) {
        return radioSync(scope->future(provider));
    }

    // The error a loading manager settles with, or null.
    template <typename M>
    std::exception_ptr failure(const Provider<M>& provider) {
        try {
            radioSync(scope->future(provider));
        } catch (...) {
            return std::current_exception();
        }
        return nullptr;
    }
};
