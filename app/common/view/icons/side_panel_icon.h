#pragma once

#include "common/view/icons/icon_data.h"

#include <QColor>

class QWidget;

// An icon of the side panel's box size, drawn again when the palette changes.
QWidget* sidePanelIcon(const IconData& icon, const QColor& color = {});
