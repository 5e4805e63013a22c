#pragma once

#include "platform/plugins/window_options.h"

#include <memory>

#include <qcoro/qcorotask.h>

class WindowManagerPlugin;

// The window-control client, with the main window made ready and shown.
class WindowControlModule {
public:
    static constexpr QSize minimumSize{500, 700};
    static WindowOptions windowOptions();
    QCoro::Task<std::shared_ptr<WindowManagerPlugin>> create() const;
};
