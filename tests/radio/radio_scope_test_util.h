#pragma once

#include "radio_test_util.h"

#include "platform/service_registry.h"
#include "platform/state/logging_state_observer.h"
#include "platform/state/state_scope.h"

// The radio fixture with the service in the scope's registry, where managers fetch it, and a
// state scope of the test's own. The registry is the process's, where views and seams of
// other folders look too, unless a fixture points `services` at its own before start().
class RadioScopeTest : public RadioTest {
protected:
    ServiceRegistry ownServices;
    ServiceRegistry* services = &ServiceRegistry::instance();
    LoggingStateObserver observer;
    std::shared_ptr<RadioService> radio;
    std::unique_ptr<StateScope> scope;

    void start() {
        RadioOptions o = radioOptions();
        // Servers that come up later, when the test recovers from being offline, are found too.
        o.endpoints.radioHostBase = [this](const QString& host) {
            return bases.value(host, QUrl(u"http://127.0.0.1:9"_s));
        };
        radio = std::make_shared<RadioService>(dao, std::make_shared<QNetworkAccessManager>(), o,
                                               [this](qsizetype count) { return pick(count); });
        services->registerInstance(radio);
        scope = std::make_unique<StateScope>(*services, std::vector<StateObserver*>{&observer});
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
