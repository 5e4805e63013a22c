#include "app/tavelune.h"

#include "app/shell_registrations.h"
#include "platform/service_registry.h"

#include "app/app_restart_notifier.h"
#include "app/material_tavelune_app.h"
#include "app/service_registry_setup.h"
#include "app/splash_screen.h"
#include "app/video_full_screen_window.h"
#include "app/window_size_to_settings_listener.h"
#include "common/view/controls/error_body.h"
#include "l10n/localization_scope.h"
#include "platform/logger.h"
#include "platform/plugins/platform_plugins.h"
#include "platform/plugins/wake_lock_plugin.h"
#include "platform/plugins/window_manager_plugin.h"
#include "platform/state/logging_state_observer.h"
#include "platform/state/state_scope.h"
#include "player/manager/video_wake_lock.h"
#include "player/service/player_service.h"

#include <QApplication>
#include <QPointer>
#include <QStackedLayout>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {
// How long the application stays without painting before the player's engine loads, and the
// longest it waits after the first paint.
constexpr int kSettleMs = 150;
constexpr int kSettleLimitMs = 2000;

// The error splash's body: without a retry action it shows the localized message only,
// without buttons (it logs the error itself).
QWidget* errorBody(std::exception_ptr error) {
    return new ErrorBody(ServiceRegistry::instance(), error, {}, {}, true);
}
}  // namespace

Tavelune::Tavelune(QWidget* parent, Configure configure) : QWidget(parent) {
    setObjectName(u"tavelune"_s);
    // The texts of the splash and of the application: the system's locale, English else.
    if (!LocalizationScope::instance()) new LocalizationScope(this);
    // The features plug into the shell before it is built.
    ShellRegistrations::install(ServiceRegistry::instance());
    stack_ = new QStackedLayout(this);
    stack_->setContentsMargins(0, 0, 0, 0);
    showContent(new SplashScreen(nullptr, this));
    connect(&appRestartNotifier(), &AppRestartNotifier::keyChanged, this, [this] {
        // While the set-up runs the splash stays; it is never started again.
        if (phase_ != Phase::pending) build();
    });
    // The set-up starts once, here, and is never replaced.
    if (!configure) configure = [] { return configureDependencies(); };
    [](Configure run, QPointer<Tavelune> self) -> QCoro::Task<void> {
        std::exception_ptr error;
        try {
            auto setup = run();
            co_await std::move(setup);
        } catch (...) {
            error = std::current_exception();
        }
        if (!self) co_return;
        try {
            self->onSetupFinished(error);
        } catch (...) {
            Logger::e(std::current_exception(), u"Tavelune"_s);
        }
    }(std::move(configure), QPointer<Tavelune>(this));
}

Tavelune::~Tavelune() {
    *alive_ = false;
    if (auto* listener = ServiceRegistry::instance().peek<WindowSizeToSettingsListener>())
        listener->setFullScreenNotOwn(nullptr);
    videoFullScreen_.reset();
    videoWakeLock_.reset();
    // The application's views go before the scope their watches point into.
    if (content_) delete content_;
    content_ = nullptr;
    if (scope_ && StateScope::hasRoot() && &StateScope::root() == scope_.get())
        StateScope::setRoot(nullptr);
}

void Tavelune::onSetupFinished(std::exception_ptr error) {
    error_ = error;
    if (error) {
        phase_ = Phase::failed;
    } else {
        phase_ = Phase::ready;
        observer_ = std::make_unique<LoggingStateObserver>();
        scope_ = std::make_unique<StateScope>(ServiceRegistry::instance(),
                                              std::vector<StateObserver*>{observer_.get()});
        StateScope::setRoot(scope_.get());
        auto& plugins = PlatformPlugins::instance();
        if (plugins.has<WakeLockPlugin>() &&
            ServiceRegistry::instance().isRegistered<PlayerService>())
            videoWakeLock_ =
                std::make_unique<VideoWakeLock>(*scope_, plugins.get<WakeLockPlugin>());
        auto& registry = ServiceRegistry::instance();
        if (registry.isRegistered<WindowManagerPlugin>()) {
            videoFullScreen_ = std::make_unique<VideoFullScreenWindow>(
                *scope_, registry.get<WindowManagerPlugin>());
            if (auto* listener = registry.peek<WindowSizeToSettingsListener>()) {
                listener->setFullScreenNotOwn(
                    [video = videoFullScreen_.get()] { return video->ownsFullScreen(); });
            }
        }
    }
    build();
    if (phase_ == Phase::ready && ServiceRegistry::instance().isRegistered<PlayerService>()) {
        // libmpv loads once the first page and its rows are painted: loading it stalls every
        // thread. A title played sooner loads it at once.
        awaitingSettle_ = true;
        qApp->installEventFilter(this);
    }
    Q_EMIT phaseChanged(phase_);
}

bool Tavelune::eventFilter(QObject* watched, QEvent* event) {
    if (!awaitingSettle_ || event->type() != QEvent::Paint || !watched->isWidgetType() ||
        !content_ ||
        (watched != content_ && !content_->isAncestorOf(static_cast<QWidget*>(watched))))
        return QWidget::eventFilter(watched, event);
    if (!settle_) {
        // The first paint: the page is up; a page still animating gets a limit.
        settle_ = new QTimer(this);
        settle_->setSingleShot(true);
        settle_->setInterval(kSettleMs);
        connect(settle_, &QTimer::timeout, this, &Tavelune::loadPlayerEngine);
        QTimer::singleShot(kSettleLimitMs, this, &Tavelune::loadPlayerEngine);
    }
    settle_->start();
    return QWidget::eventFilter(watched, event);
}

void Tavelune::loadPlayerEngine() {
    if (!awaitingSettle_) return;
    awaitingSettle_ = false;
    qApp->removeEventFilter(this);
    if (settle_) settle_->deleteLater();  // this may be its timeout
    settle_ = nullptr;
    auto& registry = ServiceRegistry::instance();
    if (registry.isRegistered<PlayerService>()) registry.get<PlayerService>()->loadEngine();
}

void Tavelune::build() {
    if (phase_ == Phase::failed)
        showContent(new SplashScreen(errorBody(error_), this));
    else if (phase_ == Phase::ready)
        showContent(new MaterialTaveluneApp(*scope_, this));
}

void Tavelune::showContent(QWidget* content) {
    QWidget* old = content_;
    content_ = content;
    stack_->addWidget(content);
    stack_->setCurrentWidget(content);
    if (old) {
        stack_->removeWidget(old);
        delete old;
    }
}
