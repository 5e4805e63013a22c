#pragma once

#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>

// Where the radio directory and the cover-art services are found and how long its requests may
// take. Production uses production(); tests point the resolver and every server at loopback ports.
struct RadioEndpoints {
    // A DNS-over-HTTPS resolver with a JSON interface.
    QUrl resolverUrl{};
    // The name whose A records list the directory's servers.
    QString pooledName{};
    // The base URL of a server found by discovery. Hosts come from DNS, so production keeps
    // HTTPS with the default peer checks.
    std::function<QUrl(const QString& host)> hostBaseUrl{};

    // Cover art of stream titles: the recording search and the archive of release images.
    QUrl musicBrainzUrl{};
    QUrl coverArtArchiveUrl{};
    // Named in the User-Agent, as the recording search asks of every client.
    QString projectPageUrl{};

    std::chrono::milliseconds discoveryTimeout{15000};
    std::chrono::milliseconds tagsTimeout{15000};
    // Without progress for this long a request fails as a network failure.
    std::chrono::milliseconds transferTimeout{25000};
    // 5,000 tags or 300 stations take well under a megabyte; anything near this is no answer.
    qint64 maxBodyBytes = 16 * 1024 * 1024;

    static RadioEndpoints production();
};
