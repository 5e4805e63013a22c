#pragma once

#include <QString>
#include <QUrl>

// Where the two directories answer; tests point them at a loopback server.
struct PodcastDirectoryEndpoints {
    QUrl iTunes = QUrl(QStringLiteral("https://itunes.apple.com"));
    QUrl podcastIndex = QUrl(QStringLiteral("https://api.podcastindex.org/api/1.0"));
};
