#pragma once

#include "common/data/outside_endpoints.h"

#include <QString>

#include <chrono>

// Where the radio directory and the cover-art services are found (radioResolver,
// radioPooledName, radioHostBase, musicBrainz, coverArtArchive) and how long their requests may
// take. Tests point the resolver and every server at loopback ports.
struct RadioOptions {
    OutsideEndpoints endpoints;
    // Named in the User-Agent, as the recording search asks of every client.
    QString projectPageUrl{QStringLiteral("https://github.com/tavelune/tavelune")};

    std::chrono::milliseconds discoveryTimeout{15000};
    std::chrono::milliseconds tagsTimeout{15000};
    // Without progress for this long a request fails as a network failure.
    std::chrono::milliseconds transferTimeout{25000};
    // 5,000 tags or 300 stations take well under a megabyte; anything near this is no answer.
    qint64 maxBodyBytes = 16 * 1024 * 1024;
};
