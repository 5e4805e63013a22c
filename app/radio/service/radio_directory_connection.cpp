/*
 * Sends each directory call as one HTTP request and turns the JSON answer into records. The list
 * calls build a path and query, pass them through fetch, then give the body to
 * parseRadioAnswerInBackground with parseStations or parseTags; click reads its answer in place
 * and keeps nothing of it. Both parsers share radioAnswerObjects for the outer shape and the same
 * field readers, so a malformed answer fails the whole call instead of giving a partial list.
 */
#include "radio/service/radio_directory_connection.h"

#include "radio/data/radio_format_exception.h"
#include "radio/data/radio_type_exception.h"
#include "radio/service/radio_http_client.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUnhandledException>
#include <QtConcurrent/QtConcurrentRun>

#include <cmath>
#include <optional>

#include <qcoro/qcorofuture.h>

using namespace Qt::StringLiterals;

namespace {
using RadioQuery = QList<std::pair<QString, QString>>;

// Tags ask for reverse, which puts the largest counts first, so the limit cuts off the tags with
// the fewest stations.
RadioQuery radioListParameters(int limit, bool reverse) {
    RadioQuery q{{u"order"_s, u"stationcount"_s}};
    if (reverse) q.append({u"reverse"_s, u"true"_s});
    q.append({u"hidebroken"_s, u"true"_s});
    q.append({u"limit"_s, QString::number(limit)});
    return q;
}

QList<QJsonObject> radioAnswerObjects(const QByteArray& body) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError) {
        throw RadioFormatException(
            u"FormatException: %1 (at offset %2)"_s.arg(error.errorString()).arg(error.offset));
    }
    // A single object counts as a list of one, so callers handle one shape only.
    if (doc.isObject()) return {doc.object()};
    if (!doc.isArray())
        throw RadioFormatException(
            u"FormatException: the answer is neither a list nor an object"_s);
    QList<QJsonObject> objects;
    const QJsonArray array = doc.array();
    objects.reserve(array.size());
    for (const QJsonValue& v : array) {
        // One entry of the wrong kind rejects the whole answer; it is not skipped.
        if (!v.isObject()) throw RadioTypeException(u"TypeError: a list entry is no object"_s);
        objects.append(v.toObject());
    }
    return objects;
}

// Both field readers end here, after ruling out null and missing values. A bitrate sent as text
// gives: "bitrate" is a string, not a whole number.
[[noreturn]] void radioWrongType(const QString& key, const QJsonValue& value,
                                 const char* expected) {
    QString found;
    switch (value.type()) {
        case QJsonValue::Bool:
            found = u"bool"_s;
            break;
        case QJsonValue::Double:
            found = u"number"_s;
            break;
        case QJsonValue::String:
            found = u"string"_s;
            break;
        case QJsonValue::Array:
            found = u"list"_s;
            break;
        case QJsonValue::Object:
            found = u"object"_s;
            break;
        default:
            found = u"null"_s;
            break;
    }
    throw RadioTypeException(
        u"TypeError: \"%1\" is a %2, not a %3"_s.arg(key, found, QString::fromLatin1(expected)));
}

// Null and a missing key are both absent.
std::optional<QString> radioText(const QJsonObject& o, const QString& key) {
    const QJsonValue v = o.value(key);
    if (v.isNull() || v.isUndefined()) return std::nullopt;
    if (!v.isString()) radioWrongType(key, v, "string");
    return v.toString();
}

std::optional<qint64> radioInteger(const QJsonObject& o, const QString& key) {
    const QJsonValue v = o.value(key);
    if (v.isNull() || v.isUndefined()) return std::nullopt;
    const double d = v.toDouble();
    if (!v.isDouble() || std::floor(d) != d || std::abs(d) > 9.0e15)
        radioWrongType(key, v, "whole number");
    return qint64(d);
}

// Reading 300 stations takes 2 to 3 ms and 5,000 tags 4 to 7 ms (radio_parse_bench): too long
// for the UI thread. The worker gets its own copy of the body and hands back plain records.
template <typename R>
QCoro::Task<R> parseRadioAnswerInBackground(R (*parse)(const QByteArray&), QByteArray body) {
    // An exception thrown in the pool is kept in the future and thrown again at the await, which
    // is why the await sits inside the try.
    auto parsing = QtConcurrent::run(parse, std::move(body));
    try {
        co_return co_await parsing;
    } catch (const QUnhandledException& wrapped) {
        // The reader's own format or type error, unwrapped.
        if (wrapped.exception()) std::rethrow_exception(wrapped.exception());
        // The wrapper carries no original exception, so it goes on as it is.
        throw;
    }
}
}  // namespace

RadioDirectoryConnection::RadioDirectoryConnection(QString host, QUrl baseUrl,
                                                   std::shared_ptr<RadioHttpClient> http)
    : host_(std::move(host)), baseUrl_(std::move(baseUrl)), http_(std::move(http)) {}

// encodedPath must arrive percent-encoded, which is why callers put terms and uuids through
// pathSegment before appending them. Members are read only before the await; after it just the
// answer is used.
QCoro::Task<QByteArray> RadioDirectoryConnection::fetch(QByteArray encodedPath,
                                                        RadioQuery query) const {
    const QUrl url = RadioHttpClient::join(baseUrl_, encodedPath, query);
    auto getting = http_->get(url);
    const RadioHttpAnswer answer = co_await std::move(getting);
    co_return answer.body;
}

QCoro::Task<QList<RadioStationRecord>> RadioDirectoryConnection::stationsBy(StationsBy by,
                                                                            QString term,
                                                                            int limit) const {
    QByteArray path;
    // Each case sets a path ending in a slash, and the term follows as the last segment. A
    // StationsBy value without a case would leave the term alone as the path, so a new value needs
    // its own case here.
    switch (by) {
        case StationsBy::name:
            path = "/json/stations/byname/";
            break;
        case StationsBy::country:
            path = "/json/stations/bycountry/";
            break;
        case StationsBy::tag:
            path = "/json/stations/bytag/";
            break;
        case StationsBy::language:
            path = "/json/stations/bylanguage/";
            break;
    }
    path += RadioHttpClient::pathSegment(term);
    auto fetching = fetch(path, radioListParameters(limit, false));
    QByteArray body = co_await std::move(fetching);
    auto parsing = parseRadioAnswerInBackground(&parseStations, std::move(body));
    co_return co_await std::move(parsing);
}

QCoro::Task<QList<RadioStationRecord>> RadioDirectoryConnection::stationsByUuid(
    QString uuid) const {
    auto fetching = fetch("/json/stations/byuuid", {{u"uuids"_s, uuid}});
    QByteArray body = co_await std::move(fetching);
    auto parsing = parseRadioAnswerInBackground(&parseStations, std::move(body));
    co_return co_await std::move(parsing);
}

QCoro::Task<QList<RadioStationRecord>> RadioDirectoryConnection::stationsByUrl(QString url) const {
    auto fetching = fetch("/json/byurl", {{u"url"_s, url}});
    QByteArray body = co_await std::move(fetching);
    auto parsing = parseRadioAnswerInBackground(&parseStations, std::move(body));
    co_return co_await std::move(parsing);
}

QCoro::Task<QList<RadioTagRecord>> RadioDirectoryConnection::tags(int limit) const {
    auto fetching = fetch("/json/tags/", radioListParameters(limit, true));
    QByteArray body = co_await std::move(fetching);
    auto parsing = parseRadioAnswerInBackground(&parseTags, std::move(body));
    co_return co_await std::move(parsing);
}

// The answer is parsed only so that a malformed one fails the call; its content is dropped. This
// happens on the awaiting thread, not in the pool.
QCoro::Task<void> RadioDirectoryConnection::click(QString uuid) const {
    auto fetching = fetch("/json/url/" + RadioHttpClient::pathSegment(uuid), {});
    const QByteArray body = co_await std::move(fetching);
    (void)radioAnswerObjects(body);
}

QList<RadioStationRecord> RadioDirectoryConnection::parseStations(const QByteArray& body) {
    const QList<QJsonObject> objects = radioAnswerObjects(body);
    QList<RadioStationRecord> stations;
    stations.reserve(objects.size());
    for (const QJsonObject& o : objects) {
        RadioStationRecord s;
        // A missing uuid or name becomes "", while the other fields stay absent. One field of the
        // wrong type throws, and the stations already read are lost with it.
        s.stationuuid = radioText(o, u"stationuuid"_s).value_or(QString());
        s.name = radioText(o, u"name"_s).value_or(QString());
        s.urlResolved = radioText(o, u"url_resolved"_s);
        s.homepage = radioText(o, u"homepage"_s);
        s.favicon = radioText(o, u"favicon"_s);
        s.tags = radioText(o, u"tags"_s);
        s.language = radioText(o, u"language"_s);
        s.codec = radioText(o, u"codec"_s);
        s.bitrate = radioInteger(o, u"bitrate"_s);
        s.clickcount = radioInteger(o, u"clickcount"_s);
        stations.append(std::move(s));
    }
    return stations;
}

QList<RadioTagRecord> RadioDirectoryConnection::parseTags(const QByteArray& body) {
    const QList<QJsonObject> objects = radioAnswerObjects(body);
    QList<RadioTagRecord> tags;
    tags.reserve(objects.size());
    for (const QJsonObject& o : objects) {
        // A tag without a count gets 0 and one without a name gets ""; neither is left out of the
        // list.
        tags.append({radioText(o, u"name"_s).value_or(QString()),
                     radioInteger(o, u"stationcount"_s).value_or(0)});
    }
    return tags;
}
