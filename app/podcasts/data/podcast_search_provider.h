#pragma once

#include <QString>

// Which directory answers searches: iTunes needs no credentials, Podcast Index a key and
// a secret. The secret is only ever hashed into a request header.
struct PodcastSearchProvider {
    enum class Kind { iTunes, podcastIndex };
    Kind kind = Kind::iTunes;
    QString key{};
    QString secret{};

    static PodcastSearchProvider iTunes() { return {}; }
    static PodcastSearchProvider podcastIndex(QString key, QString secret) {
        return {Kind::podcastIndex, std::move(key), std::move(secret)};
    }
    bool isITunes() const { return kind == Kind::iTunes; }
    // As the feed-load log line names it.
    QString logName() const {
        return isITunes() ? QStringLiteral("iTunes") : QStringLiteral("podcastindex");
    }
};
