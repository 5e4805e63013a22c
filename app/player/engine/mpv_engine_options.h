#pragma once

#include <QString>

// How the libmpv engine is set up. Tests pass "null" for both outputs, except the video
// tests.
struct MpvEngineOptions {
    // Audio output driver; empty keeps libmpv's own choice.
    QString audioOutput;
    // Video output driver. With "libmpv" the video controller made with the engine draws the
    // frames; without its render context every video would fail to load.
    QString videoOutput = QStringLiteral("libmpv");
    // libmpv log messages at this level and above go to the Logger.
    QString logLevel = QStringLiteral("warn");
};
