#pragma once

#include "podcasts/data/loaded_feed.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QUrl>

#include <chrono>
#include <optional>

// Reads an RSS feed into plain values. Pure and thread-safe: it runs on a worker with
// its own copy of the bytes. Throws PodcastFailedException (parse) for a body that is
// too large, not well-formed, not RSS, or that expands entities beyond a small limit.
class RssFeedParser {
public:
    static constexpr qsizetype maxBytes = 32 * 1024 * 1024;

    // Relative addresses resolve against baseUrl, the address the body came from after
    // redirects (feedUrl when empty), and the xml:base of the elements around them. Names
    // and titles come with HTML character references decoded; descriptions stay HTML.
    static LoadedFeed parse(const QByteArray& body, const QString& feedUrl,
                            const QUrl& baseUrl = QUrl());
    // The same feed read in up to `parts` parts at once (Parallel::forChunks), cut where items
    // start: what parse() gives, or nothing when the feed cannot be cut so (a document type, a cut
    // that falls inside a comment, channel elements after the items, a feed that is not
    // well-formed), and then parse() reads it in one pass.
    static std::optional<LoadedFeed> parseInParts(const QByteArray& body, const QString& feedUrl,
                                                  const QUrl& baseUrl, int parts);
    // A feed is read in parts when it has at least two of this size.
    static constexpr qsizetype partBytes = 256 * 1024;

    // "1:02:03", "62:03", "3723" and "3723.5" (seconds); nothing for anything else.
    static std::optional<std::chrono::microseconds> parseDuration(const QString& text);
    // An RFC 822 date as feeds write it, with a numeric or named zone; nothing when
    // it cannot be read.
    static std::optional<QDateTime> parseDate(const QString& text);
};
