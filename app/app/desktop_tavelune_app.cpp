#include "app/desktop_tavelune_app.h"

#include "app/mouse_and_keyboard_command_wrapper.h"
#include "common/view/focus_ring.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

DesktopTaveluneApp::DesktopTaveluneApp(StateScope& scope, QWidget* parent) : QWidget(parent) {
    setObjectName(u"desktopTaveluneApp"_s);
    setWindowTitle(u"Tavelune"_s);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // No title bar of its own: each page's header bar is the window's title bar.
    routing_ = scope.watch(routingManagerProvider);
    QWidget* routed = routing_->router().createView();
    commands_ = new MouseAndKeyboardCommandWrapper(routed, scope, this);
    layout->addWidget(commands_, 1);
    // Where the keyboard's focus is, in every window while the application shows.
    new FocusRing(this);
}
