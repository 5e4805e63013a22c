/*
 * Declares the screen queries, which are answered afresh at each call.
 */
#pragma once

#include "platform/plugins/screen_info_plugin.h"

class QtScreenInfo : public ScreenInfoPlugin {
public:
    QList<QRect> availableGeometries() const override;
    double devicePixelRatio() const override;
};
