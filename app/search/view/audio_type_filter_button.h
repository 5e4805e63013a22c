#pragma once

#include "common/view/dialogs/modal_level.h"

class QWidget;
class StateScope;

// The source switch in the form of the overlay mode: the row of three buttons as a popup.
class AudioTypeFilterButton {
public:
    static QWidget* create(StateScope& scope, OverlayMode mode, QWidget* parent = nullptr);
};
