#pragma once

#include "common/view/build_context_x.h"

#include <QString>

#include <chrono>
#include <optional>

// One toast of a background event. The text comes from feeds, servers and file names: it is
// shown as written, never as markup.
struct BackgroundToast {
    QString text;
    std::chrono::milliseconds duration = BuildContextX::defaultToastDuration;
    bool showCloseIcon = false;
    std::optional<ToastAction> action;
    // A small spinner before the text.
    bool showsProgress = false;
};

// Where the background-event toasts go: the window's toasts, or a recorder in tests.
class ToastSink {
public:
    virtual ~ToastSink() = default;
    // Removes every toast of the context's window first.
    virtual void show(QWidget* context, BackgroundToast toast) = 0;
    virtual void clear(QWidget* context) = 0;
};
