/*
 * Turns searches, charts and genre lists into requests to one of two directories, and loads feeds
 * from any web address. The provider picks the address, the query names and the JSON reader
 * together, and both readers fill the same result type. Directory requests pass through
 * getDirectory, which adds the signature where one is needed, and then through get, which feeds
 * use directly. get is the one place where transport problems become exceptions; the readers add
 * those for malformed JSON. A feed's body then goes to a worker thread for parsing, and the
 * worker's exception is handed on in its own type.
 */
#include "podcasts/service/podcast_directory_client.h"

#include "common/data/podcast_genre.h"
#include "extensions/string_x.h"
#include "platform/logger.h"
#include "platform/outside_request.h"
#include "podcasts/data/podcast_failed_exception.h"
#include "podcasts/service/feed_load_cancel.h"
#include "podcasts/service/rss_feed_parser.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUnhandledException>
#include <QUrlQuery>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

using namespace Qt::StringLiterals;

namespace {

const QString directoryTag = u"PodcastDirectoryClient"_s;
// A directory answer is small; a bigger one is not a directory answer.
constexpr qint64 maxDirectoryBytes = 4 * 1024 * 1024;

using Kind = PodcastFailedException::Kind;

// Tells absent from empty: a missing key, a null or a number gives none, while "" gives an empty
// string.
std::optional<QString> jsonText(const QJsonObject& o, const QString& key) {
    const QJsonValue v = o.value(key);
    if (!v.isString()) return std::nullopt;
    return v.toString();
}

// Names in directory answers are HTML-escaped at times ("Tom &amp; Jerry"): decoded once here,
// where they enter, and shown as they are from then on.
std::optional<QString> jsonName(const QJsonObject& o, const QString& key) {
    return NullableStringX::decodeHtmlReferences(jsonText(o, key));
}

// Throws for malformed JSON only, which includes an empty body or an HTML page sent in place of an
// answer.
QJsonObject parseObject(const QByteArray& body) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError)
        throw PodcastFailedException(Kind::parse,
                                     u"Invalid directory answer: "_s + error.errorString());
    return doc.object();  // empty for an array or a scalar: read as "not successful"
}

PodcastSearchResult fromITunes(const QByteArray& body) {
    const QJsonObject root = parseObject(body);
    PodcastSearchResult result;
    const QJsonValue results = root.value(u"results"_s);
    // Success means that a results array is there, even an empty one: a search without hits is
    // successful. An answer without the array gives no items, since toArray is then empty.
    result.successful = results.isArray();
    for (const QJsonValue& v : results.toArray()) {
        if (!v.isObject()) continue;
        const QJsonObject o = v.toObject();
        PodcastItem item;
        // An entry without a feed address is still listed, so users of the result must expect
        // feedUrl to be none.
        item.feedUrl = jsonText(o, u"feedUrl"_s);
        item.collectionName = jsonName(o, u"collectionName"_s);
        item.trackName = jsonName(o, u"trackName"_s);
        item.artistName = jsonName(o, u"artistName"_s);
        item.artworkUrl600 = jsonText(o, u"artworkUrl600"_s);
        item.primaryGenreName = jsonName(o, u"primaryGenreName"_s);
        for (const QJsonValue& g : o.value(u"genres"_s).toArray())
            if (g.isString())
                item.genres.append(NullableStringX::decodeHtmlReferences(g.toString()));
        result.items.append(item);
    }
    return result;
}

// Takes both the JSON value true and the text "true". Each conversion falls back to false or an
// empty string for another type, so a number such as 1 is no success.
bool podcastIndexSuccess(const QJsonObject& root) {
    const QJsonValue status = root.value(u"status"_s);
    return status.toBool(false) || status.toString() == u"true"_s;
}

PodcastSearchResult fromPodcastIndex(const QByteArray& body) {
    const QJsonObject root = parseObject(body);
    PodcastSearchResult result;
    const QJsonValue feeds = root.value(u"feeds"_s);
    // The flag needs both the status and the array. Entries are read either way, so callers should
    // ask the flag and not whether items is empty.
    result.successful = podcastIndexSuccess(root) && feeds.isArray();
    for (const QJsonValue& v : feeds.toArray()) {
        if (!v.isObject()) continue;
        const QJsonObject o = v.toObject();
        PodcastItem item;
        item.feedUrl = jsonText(o, u"url"_s);
        item.collectionName = jsonName(o, u"title"_s);
        // These entries are read for one title only, so it serves as both the collection's and the
        // track's name.
        item.trackName = item.collectionName;
        item.artistName = jsonName(o, u"author"_s);
        item.artworkUrl600 = jsonText(o, u"artwork"_s);
        // An empty artwork address counts as missing and gives way to the plain image.
        if (!item.artworkUrl600 || item.artworkUrl600->isEmpty())
            item.artworkUrl600 = jsonText(o, u"image"_s);
        // The names are the values of an object, and QJsonObject iterates by key in text order.
        // For {"55": "News", "102": "Technology"} the key "102" comes first, so "Technology"
        // becomes the primary genre.
        const QJsonObject categories = o.value(u"categories"_s).toObject();
        for (auto it = categories.begin(); it != categories.end(); ++it)
            if (it.value().isString())
                item.genres.append(NullableStringX::decodeHtmlReferences(it.value().toString()));
        if (!item.genres.isEmpty()) item.primaryGenreName = item.genres.first();
        result.items.append(item);
    }
    return result;
}

// Where a refused redirect pointed, named by what differs: the same host on another port is
// no other server.
QString elsewhere(const QUrl& from, const QUrl& to) {
    // Host, scheme and port are compared in that order and the first difference names the place.
    // From https on host a to https on a:8443, host and scheme agree, so the text is "another
    // port, a:8443". A target without an explicit port has port() -1 and is named by its host
    // alone.
    const bool sameHost = from.host().compare(to.host(), Qt::CaseInsensitive) == 0;
    const QString place =
        to.host() + (to.port() >= 0 ? u":"_s + QString::number(to.port()) : QString());
    if (!sameHost) return u"another server, "_s + place;
    if (from.scheme() != to.scheme())
        return u"another protocol, "_s + to.scheme() + u"://"_s + place;
    return u"another port, "_s + place;
}

bool isWebUrl(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == u"http"_s || scheme == u"https"_s);
}

}  // namespace

// An empty clock function is replaced by the system clock here, so getDirectory can call it
// without a test. Passing one in makes the signature repeatable.
PodcastDirectoryClient::PodcastDirectoryClient(std::shared_ptr<QNetworkAccessManager> network,
                                               PodcastSearchProvider provider,
                                               OutsideEndpoints endpoints,
                                               std::chrono::milliseconds timeout,
                                               UnixSeconds unixSeconds)
    : network_(std::move(network)),
      provider_(std::move(provider)),
      endpoints_(std::move(endpoints)),
      timeout_(timeout),
      unixSeconds_(unixSeconds ? std::move(unixSeconds)
                               : UnixSeconds([] { return QDateTime::currentSecsSinceEpoch(); })) {}

QByteArray PodcastDirectoryClient::podcastIndexAuthorization(const QString& key,
                                                             const QString& secret,
                                                             qint64 unixSeconds) {
    // The parts are joined without separators, in this order: key "ab", secret "cd" and date
    // 1700000000 are hashed as "abcd1700000000". The date must be the number sent in X-Auth-Date,
    // or the server computes another hash.
    const QByteArray input = key.toUtf8() + secret.toUtf8() + QByteArray::number(unixSeconds);
    return QCryptographicHash::hash(input, QCryptographicHash::Sha1).toHex();
}

PodcastSearchResult PodcastDirectoryClient::readITunesAnswer(const QByteArray& body) {
    return fromITunes(body);
}

PodcastSearchResult PodcastDirectoryClient::readPodcastIndexAnswer(const QByteArray& body) {
    return fromPodcastIndex(body);
}

QUrl PodcastDirectoryClient::iTunesSearchUrl(const QString& term, const QString& country,
                                             const QString& language, int limit) const {
    QUrl url = endpoints_.iTunes;
    // Appended to the endpoint's own path, so a base path is kept: "/api" becomes "/api/search".
    // The base should not end in a slash.
    url.setPath(url.path() + u"/search"_s);
    QUrlQuery query;
    // Encoded beforehand because QUrlQuery leaves a plus sign as it is, and servers commonly read
    // that as a space. "C++" goes out as "C%2B%2B".
    query.addQueryItem(u"term"_s, QString::fromUtf8(QUrl::toPercentEncoding(term)));
    query.addQueryItem(u"media"_s, u"podcast"_s);
    query.addQueryItem(u"entity"_s, u"podcast"_s);
    query.addQueryItem(u"limit"_s, QString::number(limit));
    if (!country.isEmpty()) query.addQueryItem(u"country"_s, country);
    if (!language.isEmpty()) query.addQueryItem(u"lang"_s, language);
    url.setQuery(query);
    return url;
}

QCoro::Task<PodcastSearchResult> PodcastDirectoryClient::search(QString term, QString country,
                                                                QString language, int limit) {
    // Each branch pairs an address with the reader for that directory's JSON; the two must change
    // together.
    if (provider_.isITunes()) {
        const QUrl url = iTunesSearchUrl(term, country, language, limit);
        const QByteArray body = co_await getDirectory(url);
        co_return fromITunes(body);
    }
    QUrl url = endpoints_.podcastIndex;
    url.setPath(url.path() + u"/search/byterm"_s);
    QUrlQuery query;
    // The term is encoded for the same reason as in iTunesSearchUrl. This directory names its
    // parameters differently: "q" for the term and "max" for the limit.
    query.addQueryItem(u"q"_s, QString::fromUtf8(QUrl::toPercentEncoding(term)));
    query.addQueryItem(u"max"_s, QString::number(limit));
    if (!language.isEmpty()) query.addQueryItem(u"lang"_s, language);
    url.setQuery(query);
    const QByteArray body = co_await getDirectory(url);
    co_return fromPodcastIndex(body);
}

QCoro::Task<PodcastSearchResult> PodcastDirectoryClient::charts(QString country, QString genreId,
                                                                QString language, int limit) {
    if (provider_.isITunes()) {
        // The search API has no charts: the genre's name is the term.
        const QUrl url =
            iTunesSearchUrl(genreId.isEmpty() ? u"podcast"_s : genreId, country, language, limit);
        const QByteArray body = co_await getDirectory(url);
        co_return fromITunes(body);
    }
    QUrl url = endpoints_.podcastIndex;
    // Trending feeds are read from the same "feeds" array as search hits, so one reader serves
    // both.
    url.setPath(url.path() + u"/podcasts/trending"_s);
    QUrlQuery query;
    query.addQueryItem(u"max"_s, QString::number(limit));
    if (!genreId.isEmpty())
        query.addQueryItem(u"cat"_s, QString::fromUtf8(QUrl::toPercentEncoding(genreId)));
    if (!language.isEmpty()) query.addQueryItem(u"lang"_s, language);
    url.setQuery(query);
    const QByteArray body = co_await getDirectory(url);
    co_return fromPodcastIndex(body);
}

QCoro::Task<QStringList> PodcastDirectoryClient::genreNames() {
    if (provider_.isITunes()) {
        QStringList names;
        // Answered without a request, from the enum values 1 to 19. Value 0 is left out, and a
        // genre numbered 20 or more would need a higher bound.
        for (int i = 1; i < 20; ++i) names.append(PodcastGenreX::id(PodcastGenre(i)));
        co_return names;
    }
    QUrl url = endpoints_.podcastIndex;
    url.setPath(url.path() + u"/categories/list"_s);
    const QByteArray body = co_await getDirectory(url);
    const QJsonObject root = parseObject(body);
    // A list of names has no success flag to carry a refusal, so it is thrown here, whereas search
    // and charts return a result marked unsuccessful.
    if (!podcastIndexSuccess(root))
        throw PodcastFailedException(Kind::parse, u"The directory sent no categories"_s);
    QStringList names;
    // An entry that is no object or has no text name is skipped. A successful answer without feeds
    // gives an empty list.
    for (const QJsonValue& v : root.value(u"feeds"_s).toArray())
        if (auto name = jsonName(v.toObject(), u"name"_s)) names.append(*name);
    co_return names;
}

QCoro::Task<LoadedFeed> PodcastDirectoryClient::loadFeed(QString feedUrl,
                                                         std::shared_ptr<FeedLoadCancel> cancel) {
    // Strict parsing makes a malformed address, such as one with a stray space, invalid instead of
    // repairing it, so it is refused below.
    const QUrl url(feedUrl, QUrl::StrictMode);
    if (!isWebUrl(url))
        throw PodcastFailedException(Kind::refused,
                                     u"Only http and https feeds can be loaded: "_s + feedUrl);
    // The feed's relative addresses are relative to where it was found after redirects.
    auto finalUrl = std::make_shared<QUrl>(url);
    // The feed's size limit is the parser's own. No headers are passed, which leaves redirects to
    // other servers open to it.
    auto fetching = get(url, Headers{}, RssFeedParser::maxBytes, cancel, finalUrl);
    const QByteArray body = co_await std::move(fetching);
    const QUrl base = *finalUrl;
    // A cancel may come after the last byte, when there is no transfer left to abort. This is the
    // last time the flag is asked before the parse starts.
    if (cancel && cancel->isCancelled())
        throw PodcastFailedException(Kind::network,
                                     u"The load of "_s + feedUrl + u" was cancelled"_s);
    // The worker gets its own copy and hands back plain values.
    auto parse = [body, feedUrl, base]() { return RssFeedParser::parse(body, feedUrl, base); };
    auto parsing = QtConcurrent::run(parse);
    try {
        // The await must stand inside the try, because the worker's exception surfaces when the
        // result is taken. Qt wraps an exception that is not a QException in QUnhandledException;
        // without the unwrapping, callers that catch PodcastFailedException would miss a parse
        // failure.
        co_return co_await parsing;
    } catch (const QUnhandledException& wrapped) {
        // The worker's own failure, unwrapped.
        if (wrapped.exception()) std::rethrow_exception(wrapped.exception());
        throw;
    }
}

QCoro::Task<QByteArray> PodcastDirectoryClient::getDirectory(QUrl url) {
    Headers headers;
    if (!provider_.isITunes()) {
        // Read once and used twice, so that the date header and the signature agree even when the
        // second changes in between.
        const qint64 now = unixSeconds_();
        headers.append({"X-Auth-Key", provider_.key.toUtf8()});
        headers.append({"X-Auth-Date", QByteArray::number(now)});
        headers.append(
            {"Authorization", podcastIndexAuthorization(provider_.key, provider_.secret, now)});
    }
    // For iTunes the headers are still empty here, which also tells get that there are no
    // credentials to keep to one origin.
    auto request = get(std::move(url), std::move(headers), maxDirectoryBytes);
    co_return co_await std::move(request);
}

QCoro::Task<QByteArray> PodcastDirectoryClient::get(QUrl url, Headers headers, qint64 maxBytes,
                                                    std::shared_ptr<FeedLoadCancel> cancel,
                                                    std::shared_ptr<QUrl> finalUrl) {
    OutsideRequest request;
    request.url = url;
    request.headers = {{"User-Agent", "Tavelune"}};
    // The User-Agent goes into the request only. The parameter stays as the caller gave it, so the
    // test for credentials below can ask whether it is empty.
    request.headers += headers;
    request.transferTimeout = timeout_;
    request.maxRedirects = 5;
    // Headers here are the directory's credentials: they stay with its origin. A feed may move
    // to any server.
    if (!headers.isEmpty()) request.redirects = OutsideRequest::Redirects::sameOrigin;
    request.maxBodyBytes = maxBytes;
    // attach aborts the reply at once if the cancel came before it existed, so an early cancel is
    // not lost. The lambda shares ownership, which keeps the cancel object alive until the request
    // is done with it.
    if (cancel) request.onSent = [cancel](QNetworkReply* reply) { cancel->attach(reply); };
    auto sending = OutsideRequest::send(*network_, std::move(request));
    OutsideRequest::Answer answer = co_await std::move(sending);
    using Failure = OutsideRequest::Failure;
    // Each problem ends in a throw, so the code after this block sees only a usable answer.
    if (const auto problem = answer.problem()) {
        switch (problem->failure) {
            // The text compares the address first asked for with the refused target, which must be
            // set for this failure because it is read without a check.
            case Failure::redirectRefused:
                throw PodcastFailedException(
                    Kind::network, u"The directory at "_s + answer.where() +
                                       u" sent the request on to "_s +
                                       elsewhere(url, *answer.refusedTarget) + u": not followed"_s);
            // Counted as a parse failure, not a network one: the server did answer, but with more
            // than maxBytes, which is 4194304 bytes for a directory.
            case Failure::tooLarge:
                throw PodcastFailedException(Kind::parse, problem->text);
            case Failure::httpStatus:
                // The status is passed on as a number too, so callers need not read it out of the
                // text.
                throw PodcastFailedException(Kind::httpStatus, problem->text, problem->status);
            case Failure::network:
                // An unknown host gets its own kind, so callers can tell a wrong address or
                // missing connection from a transfer that broke.
                if (answer.error == QNetworkReply::HostNotFoundError)
                    throw PodcastFailedException(Kind::hostLookup,
                                                 u"Failed host lookup: '"_s + url.host() + u"'"_s);
                throw PodcastFailedException(Kind::network,
                                             problem->text + u": "_s + answer.errorString);
            // Takes the failures without a case of their own, so a newly added one is still
            // thrown, as a network failure.
            default:
                throw PodcastFailedException(Kind::network, problem->text);
        }
    }
    // Written on success only; after a throw the caller's address is unchanged.
    if (finalUrl) *finalUrl = answer.url;
    co_return std::move(answer.body);
}
