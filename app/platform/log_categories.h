#pragma once

#include <QLoggingCategory>

// One logging category per top-level folder of app/ ("tavelune.<folder>") and one for the
// host ("tavelune.host"); Logger reports under the folder of the line that calls it, so that
// QT_LOGGING_RULES turns areas and levels on and off, e.g.
//   QT_LOGGING_RULES="tavelune.*.debug=false;tavelune.podcasts.info=false"
// Levels: object lines are debug, info is info, warnings warning, errors and view errors
// critical. Code outside app/ and host/ (tests, benchmarks) reports under "tavelune".
Q_DECLARE_LOGGING_CATEGORY(lcPlatform)
Q_DECLARE_LOGGING_CATEGORY(lcL10n)
Q_DECLARE_LOGGING_CATEGORY(lcExtensions)
Q_DECLARE_LOGGING_CATEGORY(lcCommon)
Q_DECLARE_LOGGING_CATEGORY(lcNotifications)
Q_DECLARE_LOGGING_CATEGORY(lcSettings)
Q_DECLARE_LOGGING_CATEGORY(lcExternalPath)
Q_DECLARE_LOGGING_CATEGORY(lcPlayer)
Q_DECLARE_LOGGING_CATEGORY(lcLocalAudio)
Q_DECLARE_LOGGING_CATEGORY(lcLyrics)
Q_DECLARE_LOGGING_CATEGORY(lcPodcasts)
Q_DECLARE_LOGGING_CATEGORY(lcRadio)
Q_DECLARE_LOGGING_CATEGORY(lcSearch)
Q_DECLARE_LOGGING_CATEGORY(lcCustomContent)
Q_DECLARE_LOGGING_CATEGORY(lcAdapters)
Q_DECLARE_LOGGING_CATEGORY(lcApp)
Q_DECLARE_LOGGING_CATEGORY(lcHost)
Q_DECLARE_LOGGING_CATEGORY(lcTavelune)

struct LogCategories {
    // The category of a source file by its path (absolute, or relative as a compiler cache
    // may pass it): the folder below app/, "host" below host/, else "tavelune".
    static const QLoggingCategory& forFile(const char* path);
};
