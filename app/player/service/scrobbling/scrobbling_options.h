#pragma once

#include <QUrl>

#include <chrono>

// Where the scrobbling services are reached and how long a report may take. Tests point the
// roots at a loopback server.
struct ScrobblingOptions {
    QUrl lastFmApiRoot{QStringLiteral("https://ws.audioscrobbler.com/2.0/")};
    QUrl lastFmAuthPage{QStringLiteral("https://www.last.fm/api/auth/")};
    QUrl listenBrainzApiRoot{QStringLiteral("https://api.listenbrainz.org")};
    // Qt sets none, and a report must not hang on a silent server.
    std::chrono::milliseconds transferTimeout{10000};
};
