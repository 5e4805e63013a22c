#pragma once

#include "common/data/audio.h"
#include "common/persistence/database.h"
#include "platform/async.h"
#include "platform/clock.h"
#include "platform/service_registry.h"
#include "radio/data/radio_options.h"
#include "radio/persistence/radio_dao.h"
#include "radio/service/radio_service.h"
#include "support/loopback_http_server.h"
#include "support/registered.h"
#include "support/wait.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>
#include <random>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

// One station of a directory answer: uuid, name and tags, other keys as given.
inline QJsonObject radioStation(const QString& uuid, const QString& tags = {},
                                QJsonObject extra = {}) {
    QJsonObject o{{u"stationuuid"_s, uuid},
                  {u"name"_s, u"Station "_s + uuid},
                  {u"url_resolved"_s, u"http://stream/"_s + uuid},
                  {u"tags"_s, tags},
                  {u"bitrate"_s, 128},
                  {u"clickcount"_s, 7}};
    for (auto it = extra.begin(); it != extra.end(); ++it) o.insert(it.key(), it.value());
    return o;
}

inline QByteArray radioStations(const QList<QJsonObject>& stations) {
    QJsonArray a;
    for (const auto& s : stations) a.append(s);
    return QJsonDocument(a).toJson(QJsonDocument::Compact);
}

inline Audio radioAudio(const QString& uuid, const QString& tags) {
    return Audio(AudioData{.url = u"http://stream/"_s + uuid,
                           .audioType = AudioType::radio,
                           .title = u"Station "_s + uuid,
                           .uuid = uuid,
                           .radioTags = tags});
}

// Runs a task to its end; the value, or the exception for EXPECT_THROW.
template <typename T>
T radioSync(QCoro::Task<T> task) {
    return awaitSync(std::move(task));
}

template <typename T>
QCoro::Task<T> radioAwait(Future<T> future) {
    co_return co_await future;
}

// The exception a task ends with, as its text; "" when it succeeds.
template <typename E, typename T>
QString radioFailure(QCoro::Task<T> task) {
    try {
        awaitSync(std::move(task));
    } catch (const E& e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

// A resolver and up to three directory servers on loopback ports, a database in a temporary
// folder, the manual clock and a seeded generator. The resolver knows the servers named in
// `hostNames` (each with the root dot in its PTR answer).
class RadioTest : public ::testing::Test {
protected:
    ManualClock clock;  // outlives every timer of the requests below
    Registered<Clock> clockRegistration{clock};
    QTemporaryDir tmp;
    std::shared_ptr<Database> db;
    std::unique_ptr<LoopbackHttpServer> resolver = std::make_unique<LoopbackHttpServer>();
    std::vector<std::unique_ptr<LoopbackHttpServer>> hosts;
    QHash<QString, QUrl> bases;
    std::mt19937 generator{20260521};
    RadioService::RandomIndex pick = [this](qsizetype count) {
        return std::uniform_int_distribution<qsizetype>(0, count - 1)(generator);
    };
    qint64 maxBodyBytes = 64 * 1024;
    std::shared_ptr<RadioDao> dao;
    std::unique_ptr<RadioService> service;

    void SetUp() override {
        DatabaseConfig config;
        config.supportDir = tmp.path();
        db = std::make_shared<Database>(config);
        dao = std::make_shared<RadioDao>(db);
    }

    void TearDown() override {
        service.reset();
        // A stalled request ends when its server goes; let it end while the clock lives.
        hosts.clear();
        resolver.reset();
        (void)waitUntil([&] { return clock.pendingTimers() == 0; }, std::chrono::seconds(2));
        settle();
        ServiceRegistry::instance().reset();
    }

    RadioOptions radioOptions() {
        RadioOptions o;
        o.endpoints.radioResolver = resolver->url(u"/dns-query"_s);
        o.endpoints.radioPooledName = u"all.api.directory.test"_s;
        o.endpoints.radioHostBase = [bases = bases](const QString& host) {
            return bases.value(host, QUrl(u"http://127.0.0.1:9"_s));
        };
        o.maxBodyBytes = maxBodyBytes;
        return o;
    }

    // Directory servers named `names`; a name mapped to `refused` gets a closed port.
    void serveHosts(const QStringList& names, const QStringList& refused = {}) {
        for (const QString& name : names) {
            if (refused.contains(name)) {
                bases.insert(name, QUrl(u"http://127.0.0.1:"_s + QString::number(closedPort())));
                continue;
            }
            hosts.push_back(std::make_unique<LoopbackHttpServer>());
            bases.insert(name, hosts.back()->baseUrl());
        }
        answerResolver(names);
    }

    // A records 127.0.0.1, 127.0.0.2, ... behind a CNAME, PTR records with the final dot.
    void answerResolver(const QStringList& names) {
        resolver->setFallback([names](const LoopbackRequest& r) {
            const QUrlQuery q = r.queryItems();
            const int type = q.queryItemValue(u"type"_s).toInt();
            QJsonArray answer;
            if (type == 1) {
                answer.append(QJsonObject{{u"name"_s, q.queryItemValue(u"name"_s)},
                                          {u"type"_s, 5},
                                          {u"data"_s, u"pool.directory.test."_s}});
                for (int i = 0; i < names.size(); ++i) {
                    answer.append(
                        QJsonObject{{u"type"_s, 1}, {u"data"_s, u"127.0.0.%1"_s.arg(i + 1)}});
                }
            } else {
                const QString name = q.queryItemValue(u"name"_s);
                for (int i = 0; i < names.size(); ++i) {
                    if (name == u"%1.0.0.127.in-addr.arpa"_s.arg(i + 1)) {
                        answer.append(QJsonObject{{u"type"_s, 12}, {u"data"_s, names[i] + u'.'}});
                    }
                }
            }
            const QJsonObject body{{u"Status"_s, 0}, {u"Answer"_s, answer}};
            return LoopbackResponse::json(QJsonDocument(body).toJson(QJsonDocument::Compact));
        });
    }

    RadioService& makeService() {
        service = std::make_unique<RadioService>(dao, std::make_shared<QNetworkAccessManager>(),
                                                 radioOptions(),
                                                 [this](qsizetype count) { return pick(count); });
        return *service;
    }

    LoopbackHttpServer& host(int i) { return *hosts.at(size_t(i)); }

    int directoryRequests() const {
        int n = 0;
        for (const auto& h : hosts) n += h->requestCount();
        return n;
    }

    static quint16 closedPort() {
        LoopbackHttpServer gone;
        return gone.port();
    }
};
