#pragma once

#include "common/navigation/play_anywhere_port.h"

class StateScope;

// The shared views' way into play-anywhere (round page play buttons, cards): the scope's
// PlayAnywhereManager.
class ScopePlayAnywherePort : public PlayAnywherePort {
public:
    // Without a scope: the application's root scope.
    explicit ScopePlayAnywherePort(StateScope* scope = nullptr) : scope_(scope) {}
    void play(AudioPageType audioPageType, const QString& pageId) override;

private:
    StateScope* scope_;
};
