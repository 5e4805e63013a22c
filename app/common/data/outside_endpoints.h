#pragma once

#include <QString>
#include <QUrl>

#include <functional>

// Where every outside service the application asks is found: production's addresses unless
// changed. Tests point them at loopback servers; fromEnvironment() is the one place Debug builds
// read the TAVELUNE_TEST_* variables that do the same for end-to-end runs.
struct OutsideEndpoints {
    // The radio directory: a DNS-over-HTTPS resolver with a JSON interface, the name whose A
    // records list the directory's servers, and the base address of a server found so. Hosts
    // come from DNS, so production keeps HTTPS with the default peer checks.
    QUrl radioResolver{QStringLiteral("https://cloudflare-dns.com/dns-query")};
    QString radioPooledName{QStringLiteral("all.api.radio-browser.info")};
    std::function<QUrl(const QString& host)> radioHostBase = httpsHost;
    // Cover art of stream titles: the recording search and the archive of release images.
    QUrl musicBrainz{QStringLiteral("https://musicbrainz.org")};
    QUrl coverArtArchive{QStringLiteral("https://coverartarchive.org")};
    // The two podcast directories.
    QUrl iTunes{QStringLiteral("https://itunes.apple.com")};
    QUrl podcastIndex{QStringLiteral("https://api.podcastindex.org/api/1.0")};
    // Scrobbling: the API roots, and the page where the user lets the application in.
    QUrl lastFmApi{QStringLiteral("https://ws.audioscrobbler.com/2.0/")};
    QUrl lastFmAuthPage{QStringLiteral("https://www.last.fm/api/auth/")};
    QUrl listenBrainzApi{QStringLiteral("https://api.listenbrainz.org")};
    // The code-hosting service's REST API: the project's releases and contributors.
    QUrl releaseApi{QStringLiteral("https://api.github.com")};
    QUrl lrcLib{QStringLiteral("https://lrclib.net")};

    static QUrl httpsHost(const QString& host);
    // Production's, with the overrides of a Debug build's environment.
    static OutsideEndpoints fromEnvironment();
};
