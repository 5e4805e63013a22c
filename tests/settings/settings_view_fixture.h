/*
 * Prepares what a settings view needs before it can be built: registered services, a root state
 * scope with routing, and a window that stays hidden until show(). The services are registered
 * before the scope exists, and the teardown runs the other way round, so views go while scope and
 * registry are still there. A derived fixture that overrides SetUp() or TearDown() has to call
 * these as well.
 */
#pragma once

#include "common/navigation/routing_manager.h"
#include "l10n/localization_scope.h"
#include "platform/async.h"
#include "platform/clock.h"
#include "platform/plugins/package_info_plugin.h"
#include "platform/service_registry.h"
#include "platform/state/state_scope.h"
#include "settings/settings_test_util.h"
#include "support/fake_page_id_store.h"
#include "support/label_router.h"
#include "support/log_capture.h"
#include "support/registered.h"
#include "support/wait.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QWidget>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

// The settings over a temporary preferences file and a fake secure store, the installed
// version, a manual clock, the root scope with routing over label pages, and a window.
class SettingsViewTest : public ::testing::Test {
protected:
    LocalizationScope l10n{QStringList{u"en"_s}};
    LogCapture logs;
    std::unique_ptr<SettingsFixture> settings = std::make_unique<SettingsFixture>();
    ManualClock clock;
    std::unique_ptr<Registered<Clock>> clockRegistration;
    std::unique_ptr<StateScope> scope;
    std::shared_ptr<FakePageIdStore> pageIds = std::make_shared<FakePageIdStore>(u"localAudio"_s);
    RoutingManager* routing = nullptr;
    std::unique_ptr<QWidget> window;

    void SetUp() override {
        auto& registry = ServiceRegistry::instance();
        registry.registerInstance(settings->service);
        registry.registerInstance(std::make_shared<PackageInfo>(
            PackageInfo{u"Tavelune"_s, u"org.brimwell.Tavelune"_s, u"3.0.9"_s, u"1"_s}));
        clockRegistration = std::make_unique<Registered<Clock>>(clock);
        scope = std::make_unique<StateScope>(std::vector<StateObserver*>{});
        StateScope::setRoot(scope.get());
        // The override has to be in place before the first read below, which creates the manager
        // from it.
        scope->overrideWith(routingManagerProvider, [this] {
            return std::make_unique<RoutingManager>(pageIds, &labelRouter);
        });
        routing = &scope->read(routingManagerProvider);
        routing->router();
        window = std::make_unique<QWidget>();
        window->resize(1200, 900);
    }

    void TearDown() override {
        // Deleting the window deletes the views that show() gave it, while the scope they may
        // refer to is still alive.
        window.reset();
        settle();
        // The root pointer is cleared before the scope it points to is destroyed, so it does not
        // dangle in between.
        StateScope::setRoot(nullptr);
        scope.reset();
        clockRegistration.reset();
        ServiceRegistry::instance().reset();
    }

    template <typename W>
    W* show(W* widget) {
        // The window becomes the parent and thereby the owner, so a test must not delete the
        // widget it gets back.
        widget->setParent(window.get());
        widget->resize(window->size());
        window->show();
        widget->show();
        settle();
        return widget;
    }

    // Whether any log line holds the text.
    bool logged(const QString& text) const { return logs.anyContains(text); }
};
