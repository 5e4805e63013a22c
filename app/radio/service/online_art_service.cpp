/*
 * Looks up cover art with two requests and reads each answer as a value, a plain none or a fault.
 * fetchAlbumArt bundles copies of its members into a param for two static coroutines: the first
 * searches recordings for a release id, the second needs that id to ask the image archive for a
 * thumbnail. releaseIdOf and thumbnailOf read the JSON in the thread pool and only report faults;
 * the coroutines log them.
 */
#include "radio/service/online_art_service.h"

#include "extensions/object_x.h"
#include "extensions/string_x.h"
#include "platform/logger.h"
#include "radio/data/radio_exception.h"
#include "radio/data/radio_network_exception.h"
#include "radio/service/online_art_request_queue.h"
#include "radio/service/radio_http_client.h"

#include <QNetworkAccessManager>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>
#include <string>

#include <qcoro/qcorofuture.h>
#include <nlohmann/json.hpp>

using namespace Qt::StringLiterals;

const QString OnlineArtService::tag = u"OnlineArtService"_s;

namespace {

// Keeps the answer's key order: the first thumbnail is the smallest one only in that order.
using OnlineArtJson = nlohmann::ordered_json;

// With exceptions turned off, a broken body gives a discarded value that is not an object, so both
// readers stop at their first is_object() check.
OnlineArtJson onlineArtParse(const QByteArray& body) {
    return OnlineArtJson::parse(body.constBegin(), body.constEnd(), nullptr, false);
}

// A member of an object, or null when the object lacks it.
const OnlineArtJson& onlineArtMember(const OnlineArtJson& object, const char* name) {
    // A shared null that outlives the call, because the function returns a reference. A key
    // holding JSON null and a lacking key therefore look the same to the caller.
    static const OnlineArtJson missing;
    const auto it = object.find(name);
    return it == object.end() ? missing : *it;
}

QString onlineArtText(const OnlineArtJson& value) {
    return QString::fromStdString(value.get_ref<const std::string&>());
}

// Inside a quoted phrase of the search syntax only the backslash and the quote are special.
QString onlineArtPhrase(const QString& text) {
    QString out = text;
    // Backslashes go first. The text a"b becomes a\"b; in the other order the backslash added for
    // the quote would be doubled too, and the quote would end the phrase early.
    out.replace(u'\\', u"\\\\"_s);
    out.replace(u'"', u"\\\""_s);
    return u'"' + out + u'"';
}

}  // namespace

OnlineArtService::OnlineArtService(std::shared_ptr<QNetworkAccessManager> client,
                                   std::shared_ptr<OnlineArtRequestQueue> queue,
                                   RadioOptions options)
    : client_(std::move(client)), queue_(std::move(queue)), options_(std::move(options)) {}

// Artist Moon and song Tide give recording:"Tide" AND artist:"Moon".
QString OnlineArtService::recordingQuery(const QString& artist, const QString& song) {
    return u"recording:"_s + onlineArtPhrase(song) + u" AND artist:"_s + onlineArtPhrase(artist);
}

QByteArray OnlineArtService::userAgent(const RadioOptions& options) {
    return (u"Tavelune ("_s + options.projectPageUrl + u')').toUtf8();
}

// Only a body that is no object, or a "recordings" member that is neither a list nor null, is a
// fault. Anything lacking further down gives a plain none, which the caller logs as information,
// not as an error.
OnlineArtService::Reading OnlineArtService::releaseIdOf(const QByteArray& body) {
    const OnlineArtJson doc = onlineArtParse(body);
    if (!doc.is_object())
        return {std::nullopt, u"the recording search did not answer a JSON object"_s};
    const OnlineArtJson& recordings = onlineArtMember(doc, "recordings");
    if (!recordings.is_null() && !recordings.is_array())
        return {std::nullopt, u"\"recordings\" is not a list"_s};
    // A null "recordings" counts as empty, so the test stops before front(), which needs at least
    // one element.
    if (recordings.empty() || !recordings.front().is_object()) return {};
    const OnlineArtJson& releases = onlineArtMember(recordings.front(), "releases");
    if (!releases.is_array() || releases.empty() || !releases.front().is_object()) return {};
    const OnlineArtJson& id = onlineArtMember(releases.front(), "id");
    if (!id.is_string() || id.get_ref<const std::string&>().empty()) return {};
    return {onlineArtText(id), {}};
}

OnlineArtService::Reading OnlineArtService::thumbnailOf(const QByteArray& body) {
    const OnlineArtJson doc = onlineArtParse(body);
    // No fault here: the caller lets 404 answers through to this reader, and their body need not
    // be JSON.
    if (!doc.is_object()) return {};
    const OnlineArtJson& images = onlineArtMember(doc, "images");
    if (images.is_null()) return {};
    if (!images.is_array()) return {std::nullopt, u"\"images\" is not a list"_s};
    if (images.empty()) return {};
    if (!images.front().is_object()) return {std::nullopt, u"the first image is not an object"_s};
    const OnlineArtJson& thumbnails = onlineArtMember(images.front(), "thumbnails");
    if (thumbnails.is_null()) return {};
    if (!thumbnails.is_object()) return {std::nullopt, u"\"thumbnails\" is not an object"_s};
    // Null entries are skipped and the first other one decides: null, text, text gives the second
    // entry, while null, 5, text is a fault. An empty object falls through to the fault below.
    for (auto it = thumbnails.begin(); it != thumbnails.end(); ++it) {
        if (it->is_null()) continue;
        if (!it->is_string()) {
            return {std::nullopt,
                    u"the thumbnail \"%1\" is not text"_s.arg(QString::fromStdString(it.key()))};
        }
        QString url = onlineArtText(*it);
        url.replace(u"http://"_s, u"https://"_s);
        return {url, {}};
    }
    return {std::nullopt, u"every thumbnail is null"_s};
}

QCoro::Task<std::optional<QString>> OnlineArtService::fetchAlbumArt(QString title) {
    // Everything the lookup needs is copied here, before the first suspension; afterwards only
    // locals and the static tag are used, not this object.
    FetchAlbumArtParam param{title, client_, options_, queue_};
    std::exception_ptr failure;
    try {
        auto lookup = fetchAlbumArtOnWorker(std::move(param));
        co_return co_await std::move(lookup);
    } catch (...) {
        failure = std::current_exception();
    }
    Logger::e(failure, tag);
    co_return std::nullopt;
}

QCoro::Task<std::optional<QString>> OnlineArtService::fetchAlbumArtOnWorker(
    FetchAlbumArtParam param) {
    // Copied because param is moved into the second stage while the title is still needed for the
    // log lines after it.
    const QString title = param.title;
    const auto [artist, song] = StringExtension::splitByDash(title);
    // Without both halves there is nothing to search for.
    if (!song || artist.trimmed().isEmpty() || song->trimmed().isEmpty()) co_return std::nullopt;

    std::optional<QString> releaseId;
    try {
        const RadioHttpClient::Headers headers{{"Accept", "application/json"},
                                               {"User-Agent", userAgent(param.options)}};
        const RadioHttpClient::QueryItems query{{u"query"_s, recordingQuery(artist, *song)}};
        const QUrl url =
            RadioHttpClient::join(param.options.endpoints.musicBrainz, "/ws/2/recording/", query);
        RadioHttpClient http(param.client, param.options.transferTimeout,
                             param.options.maxBodyBytes);
        // The request is not created until the turn completes, which keeps searches at the queue's
        // pace. The archive request in the second stage takes no turn.
        auto waiting = param.queue->turn();
        co_await std::move(waiting);
        auto request = http.get(url, headers);
        const RadioHttpAnswer answer = co_await std::move(request);
        if (answer.status < 200 || answer.status >= 300) {
            Logger::e(u"%1: the recording search answered %2"_s.arg(title).arg(answer.status), tag);
            co_return std::nullopt;
        }
        QFuture<Reading> reading = QtConcurrent::run(&OnlineArtService::releaseIdOf, answer.body);
        const Reading found = co_await reading;
        if (!found.fault.isEmpty()) {
            Logger::e(title + u": "_s + found.fault, tag);
            co_return std::nullopt;
        }
        releaseId = found.value;
    } catch (const RadioException& e) {
        // Other exception types pass through to fetchAlbumArt, whose handler logs them.
        Logger::e(title + u": "_s + e.text(), tag);
        co_return std::nullopt;
    }
    if (!releaseId) {
        Logger::i(title + u": No release found}"_s, tag);
        co_return std::nullopt;
    }
    Logger::i(title + u": Release ("_s + *releaseId + u") found, trying to find artwork ..."_s,
              tag);

    auto release = fetchAlbumArtUrlFromReleaseId(std::move(param), *releaseId);
    const std::optional<QString> url = co_await std::move(release);
    if (url) {
        Logger::i(title + u": Resource ("_s + *url + u") found"_s, tag);
    } else {
        Logger::i(title + u": No resource found for ("_s + *releaseId + u")!"_s, tag);
    }
    co_return url;
}

// Second stage of the lookup. Exceptions from the request and the reading are caught and logged
// here, so the caller sees an address or none and cannot tell a failure from a release without
// images.
QCoro::Task<std::optional<QString>> OnlineArtService::fetchAlbumArtUrlFromReleaseId(
    FetchAlbumArtParam param, QString releaseId) {
    // At most this many redirects to the image list.
    constexpr int maxRedirects = 5;
    std::exception_ptr failure;
    try {
        const RadioHttpClient::Headers headers{{"User-Agent", userAgent(param.options)}};
        // The id comes from an answer: one path segment, whatever it holds.
        const QUrl url =
            RadioHttpClient::join(param.options.endpoints.coverArtArchive,
                                  "/release/" + RadioHttpClient::pathSegment(releaseId));
        RadioHttpClient http(param.client, param.options.transferTimeout,
                             param.options.maxBodyBytes);
        auto request = http.get(url, headers, maxRedirects);
        const RadioHttpAnswer answer = co_await std::move(request);
        // A release without images answers 404: that is an answer, not a failure.
        if (answer.status < 200 || answer.status >= 500) {
            // Thrown to reach the handler below, which logs this type as a warning. A 503 ends
            // here, while a 404 goes on to thumbnailOf and gives none unless its body lists
            // images.
            throw RadioNetworkException(
                u"the image archive answered %1 for %2"_s.arg(answer.status).arg(releaseId));
        }
        QFuture<Reading> reading = QtConcurrent::run(&OnlineArtService::thumbnailOf, answer.body);
        const Reading found = co_await reading;
        if (!found.fault.isEmpty()) {
            Logger::e(param.title + u": "_s + found.fault, tag);
            co_return std::nullopt;
        }
        co_return found.value;
    } catch (...) {
        failure = std::current_exception();
    }
    const QString text = param.title + u": "_s + Logger::describe(failure);
    // The archive being down or unreachable is a warning, not a wrong answer.
    if (ObjectX::holds<RadioNetworkException>(failure)) {
        Logger::w(text, tag);
    } else {
        Logger::e(text, tag);
    }
    co_return std::nullopt;
}
