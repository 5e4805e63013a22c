#pragma once

#include <QString>

// How the libmpv engine is set up. Tests pass "null" for both outputs.
struct MpvEngineOptions {
    // Audio output driver; empty keeps libmpv's own choice.
    QString audioOutput;
    // Video output driver. "null" until a view supplies a render context: with
    // "libmpv" and no render context every video fails to load.
    QString videoOutput = QStringLiteral("null");
    // libmpv log messages at this level and above go to the Logger.
    QString logLevel = QStringLiteral("warn");
};
