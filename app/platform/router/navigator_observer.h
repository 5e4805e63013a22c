#pragma once

struct Route;

// Told by a navigator of every change of its stack, after the change.
class NavigatorObserver {
public:
    virtual ~NavigatorObserver() = default;

    virtual void didPush(const Route& route, const Route* previous) = 0;
    // `route` was popped; `newTop` is on top now.
    virtual void didPop(const Route& route, const Route* newTop) = 0;
    // `route` was taken out of the stack without a pop; `below` was under it.
    virtual void didRemove(const Route& route, const Route* below) = 0;
    virtual void didReplace(const Route* newRoute, const Route* oldRoute) = 0;
};
