#pragma once

#include "common/view/cards/play_anywhere_port.h"

class StateScope;

// The shared views' way into play-anywhere (round page play buttons, cards): the scope's
// PlayAnywhereManager.
class ScopePlayAnywherePort : public PlayAnywherePort {
public:
    explicit ScopePlayAnywherePort(StateScope& scope) : scope_(scope) {}
    void play(AudioPageType audioPageType, const QString& pageId) override;

    // Registers one over `scope` in the ServiceRegistry.
    static void registerFor(StateScope& scope);

private:
    StateScope& scope_;
};
