#pragma once

// Receives the main window's events on the UI thread. Every callback does nothing unless
// overridden.
class WindowListener {
public:
    virtual ~WindowListener() = default;
    // The user finished resizing (also sent for programmatic resizes in the normal state).
    virtual void onWindowResized() {}
    virtual void onWindowEnterFullScreen() {}
    virtual void onWindowLeaveFullScreen() {}
    virtual void onWindowMaximize() {}
    virtual void onWindowUnmaximize() {}
    virtual void onWindowMinimize() {}
    virtual void onWindowRestore() {}
    // A close request while closing is prevented.
    virtual void onWindowClose() {}
};
