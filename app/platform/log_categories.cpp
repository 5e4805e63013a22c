/*
 * Defines the logging categories and picks one for a source path. forFile cuts the path into
 * pieces and walks up from the file's directory; appFolder looks up the piece below an app
 * directory, while host is matched directly. A path that fits neither gets lcTavelune, and so does
 * one whose folder has a category but no row in the table.
 */
#include "platform/log_categories.h"

#include <QByteArrayView>

#include <array>
#include <utility>

// A new top-level folder of app/ gets its category here, in the layering's order.
Q_LOGGING_CATEGORY(lcPlatform, "tavelune.platform")
Q_LOGGING_CATEGORY(lcL10n, "tavelune.l10n")
Q_LOGGING_CATEGORY(lcExtensions, "tavelune.extensions")
Q_LOGGING_CATEGORY(lcCommon, "tavelune.common")
Q_LOGGING_CATEGORY(lcNotifications, "tavelune.notifications")
Q_LOGGING_CATEGORY(lcSettings, "tavelune.settings")
Q_LOGGING_CATEGORY(lcExternalPath, "tavelune.external_path")
Q_LOGGING_CATEGORY(lcPlayer, "tavelune.player")
Q_LOGGING_CATEGORY(lcLocalAudio, "tavelune.local_audio")
Q_LOGGING_CATEGORY(lcLyrics, "tavelune.lyrics")
Q_LOGGING_CATEGORY(lcPodcasts, "tavelune.podcasts")
Q_LOGGING_CATEGORY(lcRadio, "tavelune.radio")
Q_LOGGING_CATEGORY(lcSearch, "tavelune.search")
Q_LOGGING_CATEGORY(lcCustomContent, "tavelune.custom_content")
Q_LOGGING_CATEGORY(lcAdapters, "tavelune.adapters")
Q_LOGGING_CATEGORY(lcApp, "tavelune.app")
Q_LOGGING_CATEGORY(lcHost, "tavelune.host")
Q_LOGGING_CATEGORY(lcTavelune, "tavelune")

namespace {

using CategoryFunction = const QLoggingCategory& (*)();

// Holds the accessor functions rather than the categories, so the table can be constexpr. The
// count is part of the type: a new row needs it raised by one.
constexpr std::array<std::pair<QByteArrayView, CategoryFunction>, 16> kAppFolders{{
    {"platform", lcPlatform},
    {"l10n", lcL10n},
    {"extensions", lcExtensions},
    {"common", lcCommon},
    {"notifications", lcNotifications},
    {"settings", lcSettings},
    {"external_path", lcExternalPath},
    {"player", lcPlayer},
    {"local_audio", lcLocalAudio},
    {"lyrics", lcLyrics},
    {"podcasts", lcPodcasts},
    {"radio", lcRadio},
    {"search", lcSearch},
    {"custom_content", lcCustomContent},
    {"adapters", lcAdapters},
    {"app", lcApp},
}};

CategoryFunction appFolder(QByteArrayView name) {
    for (const auto& [folder, category] : kAppFolders)
        if (folder == name) return category;
    return nullptr;
}

}  // namespace

const QLoggingCategory& LogCategories::forFile(const char* path) {
    if (!path) return lcTavelune();
    const QByteArrayView view(path);
    QList<QByteArrayView> parts;
    qsizetype start = 0;
    // Runs one step past the last character so that the file name is appended too; the size test
    // comes first and keeps view[i] inside the path.
    for (qsizetype i = 0; i <= view.size(); ++i) {
        if (i == view.size() || view[i] == '/' || view[i] == '\\') {
            if (i > start) parts.append(view.sliced(start, i - start));
            start = i + 1;
        }
    }
    // From the file up: the nearest "app/<folder>/" or "host/" that holds it. app/app/ is the
    // shell's folder, not the library's root; tests/app/ and tests/host/ are the tests'.
    for (qsizetype i = parts.size() - 2; i >= 0; --i) {
        if (i > 0 && (parts[i - 1] == "tests" || parts[i - 1] == "bench")) continue;
        if (parts[i] == "host") return lcHost();
        // Something must follow the folder: in app/app/main.cpp the inner app has just the file
        // after it, so the walk goes on to the outer one and yields lcApp. An unknown folder also
        // sends the walk further up.
        if (parts[i] == "app" && i + 2 < parts.size()) {
            if (CategoryFunction category = appFolder(parts[i + 1])) return category();
        }
    }
    return lcTavelune();
}
