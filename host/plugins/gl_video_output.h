#pragma once

#include "platform/plugins/video_output_plugin.h"

#include <QGuiApplication>

// Video through libmpv's render API: into an OpenGL view where an OpenGL context can be made,
// else into a software image (VideoController decides when the player exists).
class GlVideoOutput : public VideoOutputPlugin {
public:
    bool canRenderVideo() const override {
        const QString platform = QGuiApplication::platformName();
        return platform != QStringLiteral("offscreen") && platform != QStringLiteral("minimal");
    }
};
