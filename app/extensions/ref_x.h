#pragma once

#include "platform/clock.h"

class Ref;

// Extensions of a manager's Ref.
class RefX {
public:
    // Keeps the manager for `duration` after its last watcher leaves, then lets the scope
    // drop it (if it is auto-dispose and still unwatched). Call once in the manager's build.
    static void cacheFor(Ref& ref, Millis duration);
};
