/*
 * Sets up a working PodcastService for tests: its database lives in a temporary folder and its
 * directories are paths on a loopback server, which can serve feeds too. A test first registers
 * answers on server, then calls service, and afterwards looks at the recorded requests or at the
 * tables. A helper turns an expected failure into a value that can be examined, and a sample feed
 * supplies known items.
 */
#pragma once

#include "common/data/preference_keys.h"
#include "common/persistence/database.h"
#include "platform/async.h"
#include "podcasts/data/podcast_failed_exception.h"
#include "podcasts/persistence/podcast_dao.h"
#include "podcasts/service/podcast_service.h"
#include "settings/service/in_memory_secure_store.h"
#include "settings/service/preferences_store.h"
#include "settings/service/settings_service.h"
#include "support/loopback_http_server.h"

#include <QNetworkAccessManager>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

// The failure a podcast task ends with; a task that succeeds fails the test.
template <typename T>
PodcastFailedException failureOf(QCoro::Task<T> task) {
    // Another type of exception passes through to the test. ADD_FAILURE marks the test as failed
    // without leaving it, so an exception must still be returned for the caller to go on with.
    try {
        awaitSync(std::move(task));
    } catch (const PodcastFailedException& e) {
        return e;
    }
    ADD_FAILURE() << "no PodcastFailedException";
    return PodcastFailedException(PodcastFailedException::Kind::network, u"none"_s);
}

// A database, settings and a podcast service whose directories and feeds are one loopback
// server: "/itunes/..." and "/pi/..." for the directories, anything else for feeds.
struct PodcastFixture {
    // Declared first and so destroyed last, after everything that keeps files in it.
    QTemporaryDir dir;
    std::shared_ptr<Database> database;
    std::shared_ptr<PodcastDao> dao;
    std::shared_ptr<InMemorySecureStore> secure = std::make_shared<InMemorySecureStore>();
    std::shared_ptr<SettingsService> settings;
    std::shared_ptr<QNetworkAccessManager> network = std::make_shared<QNetworkAccessManager>();
    LoopbackHttpServer server;
    std::shared_ptr<PodcastService> service;

    // options is a copy: both endpoints are overwritten, while other values, such as a short time
    // limit, reach the service unchanged. The server is a member and exists before this body runs,
    // so its address can be asked for.
    explicit PodcastFixture(PodcastServiceOptions options = PodcastServiceOptions()) {
        DatabaseConfig config;
        config.supportDir = dir.path();
        database = std::make_shared<Database>(config);
        dao = std::make_shared<PodcastDao>(database);
        auto store = awaitSync(PreferencesStore::load(dir.filePath(u"preferences.json"_s)));
        settings = awaitSync(SettingsService::create(store, secure));
        options.endpoints.iTunes = server.url(u"/itunes"_s);
        options.endpoints.podcastIndex = server.url(u"/pi"_s);
        service = std::make_shared<PodcastService>(dao, settings, network, options);
    }

    QString feedUrl(const QString& path = u"/feed.xml"_s) const {
        return server.url(path).toString();
    }

    qint64 count(const QString& table) {
        const QString sql = u"SELECT COUNT(*) FROM "_s + table;
        auto counting =
            database->run([sql](SqlConnection& c) { return std::get<qint64>(*c.queryValue(sql)); });
        return awaitSync(std::move(counting));
    }
};

// A feed of three items; the second has no enclosure.
inline QByteArray threeItemFeed(const QString& firstTitle = u"One"_s) {
    // The title is inserted as it is, without escaping, so it must be valid XML text. The third
    // item's +0100 makes it 08:05 UTC, still the newest.
    return (uR"(<?xml version="1.0" encoding="UTF-8"?>
<rss version="2.0" xmlns:itunes="http://www.itunes.com/dtds/podcast-1.0.dtd">
<channel>
  <title>Show</title>
  <description>About the show</description>
  <itunes:author> The Author </itunes:author>
  <itunes:image href="https://img.test/show.png"/>
  <item>
    <title>%1</title>
    <enclosure url="https://media.test/1.mp3" type="audio/mpeg" length="1"/>
    <pubDate>Tue, 05 Mar 2024 09:05:00 GMT</pubDate>
    <itunes:duration>1:02:03</itunes:duration>
  </item>
  <item>
    <title>No media</title>
    <pubDate>Wed, 06 Mar 2024 09:05:00 GMT</pubDate>
  </item>
  <item>
    <title>Three</title>
    <enclosure url="https://media.test/3.mp3" type="audio/mpeg" length="1"/>
    <pubDate>Thu, 07 Mar 2024 09:05:00 +0100</pubDate>
  </item>
</channel>
</rss>)"_s.arg(firstTitle))
        .toUtf8();
}
