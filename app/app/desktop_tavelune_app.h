#pragma once

#include "common/navigation/routing_manager.h"
#include "platform/state/state_scope.h"

#include <QWidget>

class MouseAndKeyboardCommandWrapper;

// The routed application below the window's own title bar: the router's view inside the
// keyboard and mouse commands. It keeps the routing manager (the object, not its state:
// another selected page does not build it again).
class DesktopTaveluneApp : public QWidget {
    Q_OBJECT
public:
    explicit DesktopTaveluneApp(StateScope& scope, QWidget* parent = nullptr);

    MouseAndKeyboardCommandWrapper* commands() const { return commands_; }

private:
    Watch<RoutingManager> routing_;
    MouseAndKeyboardCommandWrapper* commands_ = nullptr;
};
