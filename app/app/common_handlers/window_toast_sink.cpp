/*
 * Turns a background toast into a widget, either the wrapped text alone or a row with a spinner
 * before it, and passes it with the action, duration and close icon to the toasts of the context's
 * window.
 */
#include "app/common_handlers/window_toast_sink.h"

#include "common/view/controls/progress.h"
#include "common/view/widget_x.h"

#include <QHBoxLayout>
#include <QLabel>

using namespace Qt::StringLiterals;

void WindowToastSink::show(QWidget* context, BackgroundToast toast) {
    QLabel* text = WidgetX::plainLabel(toast.text);
    text->setWordWrap(true);
    QWidget* content = text;
    if (toast.showsProgress) {
        content = new QWidget;
        content->setObjectName(u"backgroundToastProgress"_s);
        auto* row = new QHBoxLayout(content);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(10);
        auto* spinner = new Progress(content);
        spinner->setFixedSize(16, 16);
        row->addWidget(spinner);
        // Stretch 1 gives the text all the width the 16-pixel spinner leaves, so it wraps there.
        row->addWidget(text, 1);
    }
    BuildContextX::toast(context, content, std::move(toast.action), toast.duration,
                         toast.showCloseIcon);
}

void WindowToastSink::clear(QWidget* context) {
    BuildContextX::clearToasts(context);
}
