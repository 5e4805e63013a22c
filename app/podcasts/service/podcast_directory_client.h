#pragma once

#include "common/data/outside_endpoints.h"
#include "podcasts/data/loaded_feed.h"
#include "podcasts/data/podcast_search_provider.h"
#include "podcasts/data/podcast_search_result.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include <qcoro/qcorotask.h>

class FeedLoadCancel;
class QNetworkAccessManager;

// The two podcast directories and the feed loader they share. Requests are asynchronous
// on the UI thread; a feed is parsed on a worker. Every failure is a
// PodcastFailedException. Building a client does no I/O.
class PodcastDirectoryClient {
public:
    // Wall-clock seconds for the Podcast Index signature.
    using UnixSeconds = std::function<qint64()>;

    PodcastDirectoryClient(std::shared_ptr<QNetworkAccessManager> network,
                           PodcastSearchProvider provider, OutsideEndpoints endpoints = {},
                           std::chrono::milliseconds timeout = std::chrono::milliseconds(20000),
                           UnixSeconds unixSeconds = {});

    const PodcastSearchProvider& provider() const { return provider_; }
    std::chrono::milliseconds timeout() const { return timeout_; }

    // Empty country, language or genre are not sent.
    QCoro::Task<PodcastSearchResult> search(QString term, QString country, QString language,
                                            int limit);
    QCoro::Task<PodcastSearchResult> charts(QString country, QString genreId, QString language,
                                            int limit);
    QCoro::Task<QStringList> genreNames();
    // Refuses anything but http and https before sending.
    QCoro::Task<LoadedFeed> loadFeed(QString feedUrl,
                                     std::shared_ptr<FeedLoadCancel> cancel = nullptr);

    // Lower-case hex SHA-1 of key, secret and date.
    static QByteArray podcastIndexAuthorization(const QString& key, const QString& secret,
                                                qint64 unixSeconds);
    // The two directories' JSON answers read into results; throws PodcastFailedException
    // (parse) for a body that is no JSON.
    static PodcastSearchResult readITunesAnswer(const QByteArray& body);
    static PodcastSearchResult readPodcastIndexAnswer(const QByteArray& body);

private:
    using Headers = QList<std::pair<QByteArray, QByteArray>>;
    // finalUrl, when given, receives the address the answer came from after redirects.
    QCoro::Task<QByteArray> get(QUrl url, Headers headers, qint64 maxBytes,
                                std::shared_ptr<FeedLoadCancel> cancel = nullptr,
                                std::shared_ptr<QUrl> finalUrl = nullptr);
    QCoro::Task<QByteArray> getDirectory(QUrl url);
    QUrl iTunesSearchUrl(const QString& term, const QString& country, const QString& language,
                         int limit) const;

    std::shared_ptr<QNetworkAccessManager> network_;
    PodcastSearchProvider provider_;
    OutsideEndpoints endpoints_;
    std::chrono::milliseconds timeout_;
    UnixSeconds unixSeconds_;
};
