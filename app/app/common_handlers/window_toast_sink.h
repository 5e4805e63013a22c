#pragma once

#include "app/common_handlers/toast_sink.h"

// Background-event toasts as the window's floating toasts.
class WindowToastSink : public ToastSink {
public:
    void show(QWidget* context, BackgroundToast toast) override;
    void clear(QWidget* context) override;
};
