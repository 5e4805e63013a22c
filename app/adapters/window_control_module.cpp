#include "adapters/window_control_module.h"

#include "platform/plugins/platform_plugins.h"
#include "platform/plugins/window_manager_plugin.h"

WindowOptions WindowControlModule::windowOptions() {
    WindowOptions options;
    options.titleBarStyle = TitleBarStyle::hidden;
    options.windowButtonVisibility = true;
    // Qt sizes are logical already: no device pixel ratio to apply.
    options.minimumSize = minimumSize;
    options.backgroundColor = QColor(0, 0, 0, 0);
    options.skipTaskbar = false;
    return options;
}

QCoro::Task<std::shared_ptr<WindowManagerPlugin>> WindowControlModule::create() const {
    auto window = PlatformPlugins::instance().get<WindowManagerPlugin>();
    co_await window->ensureInitialized();
    // Locals, not temporaries, inside co_await (g++ 12 may destroy those twice).
    WindowOptions options = windowOptions();
    std::function<QCoro::Task<void>()> showAndFocus = [window]() -> QCoro::Task<void> {
        window->show();
        window->focus();
        co_return;
    };
    co_await window->waitUntilReadyToShow(std::move(options), std::move(showAndFocus));
    co_return window;
}
