#include "main_window.h"
#include "platform/memory_tuning.h"
#include "platform/plugins/platform_plugins.h"
#include "platform/service_registry.h"
#include "startup_trace.h"
#include "tavelune_application.h"
#include "test_picker_window.h"

#include <clocale>

int main(int argc, char** argv) {
    StartupTrace::begin();
    MemoryTuning::apply();
    // No Qt::AA_ShareOpenGLContexts: it would load the OpenGL driver in the application's
    // constructor. The video controller makes the shared context at its first video context.
    TaveluneApplication app(argc, argv);
    StartupTrace::watchPaints();
    // libmpv refuses to start unless numbers are formatted the C way; QApplication has just
    // set the numeric locale from the environment.
    std::setlocale(LC_NUMERIC, "C");

    // The window deletes itself at the end of the shutdown sequence.
    auto* window = new MainWindow;
    window->start();
    TestPickerWindow::showIfAsked();
    const int status = TaveluneApplication::exec();
    // Services and plugins go while the application object still exists.
    ServiceRegistry::instance().reset();
    PlatformPlugins::instance().reset();
    return status;
}
