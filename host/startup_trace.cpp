/*
 * Writes start-up moments to stderr and finds the painted ones through an event filter on the
 * whole application. begin() has to run first, since it sets the flag that watchPaints() and
 * mark() test. The filter tests its moments in order, and a single paint can mark several of them.
 * After the titles it queues the last mark and removes itself.
 */
#include "startup_trace.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMetaObject>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace {
bool startupTraceEnabled = false;

// Climbs from the painted widget through its parents, so a paint of a child inside the named
// widget counts too.
bool paintedInsideWidgetNamed(const QWidget* widget, const QString& name) {
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (w->objectName() == name) return true;
    return false;
}

bool paintedInsideApplication(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (w->inherits("MaterialTaveluneApp")) return true;
    return false;
}
}  // namespace

void StartupTrace::begin() {
    startupTraceEnabled = std::getenv("TAVELUNE_STARTUP_TRACE") != nullptr;
    mark("main");
}

void StartupTrace::watchPaints() {
    if (!startupTraceEnabled) return;
    mark("application");
    // Owned by the application object, which deletes the filter if the titles are never painted.
    qApp->installEventFilter(new StartupTrace(qApp));
}

void StartupTrace::mark(const char* moment) {
    if (!startupTraceEnabled) return;
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    std::fprintf(stderr, "tavelune-startup %s %lld\n", moment,
                 static_cast<long long>(std::chrono::nanoseconds(now).count()));
    std::fflush(stderr);
}

bool StartupTrace::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Paint || !watched->isWidgetType()) return false;
    const auto* widget = static_cast<QWidget*>(watched);
    if (!firstFrame_) {
        firstFrame_ = true;
        mark("first-frame");
    }
    if (!firstPage_ && paintedInsideApplication(widget)) {
        firstPage_ = true;
        mark("first-page");
    }
    if (firstPage_ && (paintedInsideWidgetNamed(widget, u"titlesList"_s) ||
                       paintedInsideWidgetNamed(widget, u"emptyLibrary"_s))) {
        mark("titles");
        // The window's frame is flushed once its paint ends, before the next event; the
        // round trip then waits until the display's server has it.
        QMetaObject::invokeMethod(
            qApp,
            [] {
                QGuiApplication::sync();
                mark("shown");
            },
            Qt::QueuedConnection);
        // Nothing more to watch.
        qApp->removeEventFilter(this);
        // Deferred because the object is still inside its own filter; the queued lambda uses none
        // of its members.
        deleteLater();
    }
    // False lets the paint go on to its widget.
    return false;
}
