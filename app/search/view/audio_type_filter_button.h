#pragma once

#include "common/view/dialogs/modal_level.h"

class QWidget;

// The source switch in the form of the overlay mode: the row of three buttons as a popup.
class AudioTypeFilterButton {
public:
    static QWidget* create(OverlayMode mode, QWidget* parent = nullptr);
};
