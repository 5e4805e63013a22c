#pragma once

#include <QString>
#include <QStringList>

// Page ids: the ids of the fixed side-panel entries (each registered by its feature as a
// SidePanelPage); every other page is named by its content (a playlist's name, a feed URL, an album
// id, a station uuid, an artist or genre). Ids double as queue names and as the saved selection.
struct PageIds {
    static inline const QString search = QStringLiteral("searchPageId");
    static inline const QString localAudio = QStringLiteral("localAudio");
    static inline const QString radio = QStringLiteral("radio");
    static inline const QString podcasts = QStringLiteral("podcasts");
    static inline const QString likedAudios = QStringLiteral("likedAudios");
    static inline const QString settings = QStringLiteral("settings");
    static inline const QString newCustomContent = QStringLiteral("newCustomContent");

    // The fixed ids, in the order of their locations.
    static const QStringList& fixed();
    // The location of a fixed id, or an empty text for a content id.
    static QString fixedLocation(const QString& pageId);
};

// "/search", "/localAudio", ... for the fixed ids; "/page?id=" and the id as a URI query
// component (UTF-8, a space as "+", anything but letters, digits and "-._~" as %XX) else.
QString locationForPageId(const QString& pageId);

// The fixed id of the location's path when it is a fixed one; else the decoded query
// parameter "id" whatever the path; else "searchPageId".
QString pageIdForLocation(const QString& location);
