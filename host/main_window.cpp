/*
 * Sets up the main window in two steps: the constructor gives it a title and size, and start()
 * fills it and queues the application's entry point. The view is that queued call's context, so
 * the call is dropped if the view is destroyed first.
 */
#include "main_window.h"

#include "app/app.h"
#include "platform/plugins/platform_plugins.h"
#include "register_platform_plugins.h"
#include "termination_signals.h"

#include <QTimer>

using namespace Qt::StringLiterals;

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(u"Tavelune"_s);
    resize(950, 820);
}

void MainWindow::start() {
    // The application view first, keeping the window's frame across installing it.
    applicationView_ = new QWidget(this);
    applicationView_->setObjectName(u"applicationView"_s);
    const QRect frame = geometry();
    setCentralWidget(applicationView_);
    setGeometry(frame);
    registerPlatformPlugins(PlatformPlugins::instance(), this);
    new TerminationSignals(this);
    QTimer::singleShot(0, applicationView_, [view = applicationView_] { App::main(view); });
}
