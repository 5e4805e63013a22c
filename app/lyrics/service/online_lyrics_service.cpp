/*
 * Answers lyrics lookups from a cache keyed by artist and title, or else from one HTTP request
 * made after a debounce delay. fetchOnlineLyrics hands out a future at once; the timer later
 * starts runPending, which goes through fetchLrcLineFromLrcLib, get and readAnswer and then
 * completes that same future. The pending_ slot holds the latest lookup, so a newer call that
 * misses the cache ends the older one with null. Synced lines of a known artist are written to the
 * library before the answer is cached and delivered.
 */
#include "lyrics/service/online_lyrics_service.h"

#include "local_audio/persistence/library_tag_dao.h"
#include "lyrics/data/fetch_online_lyrics_timeout_exception.h"
#include "lyrics/data/lrc_parser.h"
#include "platform/logger.h"
#include "platform/outside_request.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QUrlQuery>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

const QString onlineLyricsTag = u"OnlineLyricsService"_s;
const QByteArray onlineLyricsUserAgent = "Tavelune (https://github.com/tavelune/tavelune)";

// For log lines only: "Hello darkness" without art gives "Hello dark..., artUrl: null".
QString lyricsPreview(const LyricsAndArtResult& r) {
    return r.lyrics.value_or(QString()).left(10) + u"..., artUrl: "_s +
           r.artUrl.value_or(u"null"_s);
}

}  // namespace

OnlineLyricsService::OnlineLyricsService(std::shared_ptr<QNetworkAccessManager> network,
                                         std::shared_ptr<LibraryTagDao> dao, QUrl baseUrl,
                                         Clock& clock)
    : network_(std::move(network)),
      dao_(std::move(dao)),
      baseUrl_(std::move(baseUrl)),
      clock_(clock) {}

OnlineLyricsService::~OnlineLyricsService() {
    // A caller still waiting gets no lyrics rather than waiting for ever.
    if (pending_) pending_->complete(std::nullopt);
}

QUrl OnlineLyricsService::requestUrl(const QUrl& baseUrl, const QString& title,
                                     const std::optional<QString>& album,
                                     const std::optional<QString>& artist,
                                     std::optional<qint64> durationMs) {
    QUrl url = baseUrl;
    QString path = url.path();
    // Drops one trailing slash, so a base path "/v1/" gives "/v1/api/get" and not "/v1//api/get".
    if (path.endsWith(u'/')) path.chop(1);
    url.setPath(path + u"/api/get"_s);
    QUrlQuery query;
    // QUrlQuery reads "%xx" in a value as already encoded and keeps '+', which servers read
    // as a blank: both are encoded first, so the value arrives as it was typed.
    auto add = [&query](const QString& name, const QString& value) {
        QString encoded = value;
        // The percent sign has to go first, or the one in "%2B" would be encoded again. "50%+1"
        // becomes "50%25%2B1".
        encoded.replace(u'%', u"%25"_s).replace(u'+', u"%2B"_s);
        query.addQueryItem(name, encoded);
    };
    // A missing artist or album is sent as an empty value, whereas a missing duration is left out
    // of the query.
    add(u"artist_name"_s, artist.value_or(QString()));
    add(u"track_name"_s, title);
    add(u"album_name"_s, album.value_or(QString()));
    // Dividing as double keeps the fraction for the rounding: 215500 ms is 215.5 and is sent as
    // 216, where integer division would give 215.
    if (durationMs)
        query.addQueryItem(u"duration"_s,
                           QString::number(std::llround(double(*durationMs) / 1000.0)));
    url.setQuery(query);
    return url;
}

OnlineLyricsService::Result OnlineLyricsService::readAnswer(const QByteArray& body) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError)
        throw FetchOnlineLyricsException("The lyrics answer is not JSON: " +
                                         error.errorString().toStdString());
    // JSON that is not an object, such as an array, yields an empty object here and so ends as
    // null, not as an exception.
    const QJsonObject o = doc.object();
    const QJsonValue synced = o.value(u"syncedLyrics"_s);
    // A missing key or a JSON null falls through to the plain lyrics; an empty string still counts
    // as an answer.
    if (synced.isString()) {
        const QString text = synced.toString();
        return LyricsAndArtResult{.lyrics = text, .lrc = LrcParser::parse(text)};
    }
    const QJsonValue plain = o.value(u"plainLyrics"_s);
    if (plain.isString()) return LyricsAndArtResult{.lyrics = plain.toString()};
    return std::nullopt;
}

Future<OnlineLyricsService::Result> OnlineLyricsService::fetchOnlineLyrics(
    std::optional<QString> album, std::optional<QString> artist, std::optional<qint64> durationMs,
    QString title) {
    const QString shown = artist.value_or(QString()) + u" - "_s + title;
    // Album and duration are not part of the key, so the same song on two albums shares one entry,
    // as do "ABBA - SOS" and "abba - sos".
    const QString key = shown.toLower();
    if (const auto hit = cache_.constFind(key); hit != cache_.constEnd()) {
        Logger::i(u"Fetched lyrics from cache for \""_s + shown + u"\": "_s + lyricsPreview(*hit),
                  onlineLyricsTag);
        // A hit returns a future that is already completed and leaves the timer and pending_
        // alone, so a lookup waiting at that moment goes on.
        Completer<Result> ready;
        ready.complete(Result(*hit));
        return ready.future();
    }
    debounceTimer_.reset();
    // The older caller gets null even if its request is already running; runPending then finds the
    // future completed and drops the late answer.
    if (pending_) pending_->complete(std::nullopt);
    pending_.emplace();
    // The timer callback works on a copy of the completer in pending_, and the code relies on both
    // sharing one future.
    Completer<Result> completion = *pending_;
    // A waiting timer must not keep the service alive. This needs an object owned by a shared_ptr;
    // otherwise weak stays empty and the lookup never starts.
    std::weak_ptr<OnlineLyricsService> weak = weak_from_this();
    debounceTimer_ =
        clock_.singleShot(debounce, [weak, completion, album, artist, durationMs, title, key]() {
            if (auto self = weak.lock())
                runPending(self, completion, album, artist, durationMs, title, key);
        });
    return completion.future();
}

// Nobody awaits this task, so the outcome reaches the caller through completion alone. Arguments
// are taken by value because they must outlive each suspension, and self keeps the service alive
// until the request has ended.
QCoro::Task<void> OnlineLyricsService::runPending(std::shared_ptr<OnlineLyricsService> self,
                                                  Completer<Result> completion,
                                                  std::optional<QString> album,
                                                  std::optional<QString> artist,
                                                  std::optional<qint64> durationMs, QString title,
                                                  QString key) {
    const QString shown = artist.value_or(QString()) + u" - "_s + title;
    Logger::i(u"Trying to fetch lyrics and art from lrcLib for \""_s + shown + u"\""_s,
              onlineLyricsTag);
    try {
        auto request = self->fetchLrcLineFromLrcLib(title, album, artist, durationMs);
        const Result result = co_await std::move(request);
        // Finding nothing is not cached, so the next call for the same song asks the server again.
        if (!result) {
            completion.complete(std::nullopt);
            co_return;
        }
        Logger::i(
            u"Fetched lyrics from LrcLib for \""_s + shown + u"\": "_s + lyricsPreview(*result),
            onlineLyricsTag);
        // Only this lookup's own caller gets the answer: a lookup that started later waits
        // for its own request.
        if (completion.future().isCompleted()) co_return;
        // The write is awaited before caching: if it throws, the caller gets that error and the
        // cache stays unchanged.
        if (artist && result->hasLines()) {
            auto writing = self->dao_->updateLyricsForTitleAndArtistAndAlbum(
                album, *artist, LrcParser::toText(*result->lrc), title);
            co_await std::move(writing);
        }
        self->cache_.insert(key, *result);
        completion.complete(result);
    } catch (...) {
        Logger::e(std::current_exception(), onlineLyricsTag);
        completion.completeError(std::current_exception());
    }
    // The slot may belong to a newer lookup by now; its completer is still open then and must
    // stay.
    if (self->pending_ && self->pending_->future().isCompleted()) self->pending_.reset();
}

QCoro::Task<OnlineLyricsService::Result> OnlineLyricsService::fetchLrcLineFromLrcLib(
    QString title, std::optional<QString> album, std::optional<QString> artist,
    std::optional<qint64> durationMs) {
    const QUrl url = requestUrl(baseUrl_, title, album, artist, durationMs);
    auto request = get(url);
    const Answer answer = co_await std::move(request);
    // get has already thrown for status 0 and for 500 and above, so what is left here, such as
    // 404, means no lyrics.
    if (answer.status != 200) co_return std::nullopt;
    co_return readAnswer(answer.body);
}

QCoro::Task<OnlineLyricsService::Answer> OnlineLyricsService::get(QUrl url) {
    OutsideRequest request;
    request.url = url;
    request.headers = {{"User-Agent", onlineLyricsUserAgent}};
    request.transferTimeout = timeout;
    // The transfer time-out only notices silence; the deadline bounds the whole request.
    request.clock = &clock_;
    request.deadline = timeout;
    request.maxBodyBytes = maxAnswerBytes;
    auto sending = OutsideRequest::send(*network_, std::move(request));
    OutsideRequest::Answer answer = co_await std::move(sending);
    auto failed = [](const QString& message) {
        return FetchOnlineLyricsException(message.toStdString());
    };
    // Tested before the status, so that a request ended by the deadline is reported as a time-out
    // and not as a general failure.
    if (answer.timeout == OutsideRequest::Timeout::deadline) {
        Logger::w(u"Request timed out"_s, onlineLyricsTag);
        throw FetchOnlineLyricsTimeoutException(u"Fetching lyrics from LrcLib timed out"_s);
    }
    if (answer.tooLarge) throw failed(u"The lyrics answer is too large"_s);
    if (answer.status == 0) throw failed(u"The lyrics request failed: "_s + answer.errorString);
    if (answer.status >= 500)
        throw failed(u"The lyrics service answered with status "_s +
                     QString::number(answer.status));
    // The status arrives before the body, so a transfer can still break off after a 200 and leave
    // the body cut short.
    if (answer.status == 200 && answer.error != QNetworkReply::NoError)
        throw failed(u"The lyrics request failed: "_s + answer.errorString);
    co_return Answer{answer.status, answer.status == 200 ? std::move(answer.body) : QByteArray()};
}
