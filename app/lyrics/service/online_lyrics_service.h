#pragma once

#include "lyrics/data/lyrics_and_art_result.h"
#include "platform/clock.h"
#include "platform/completer.h"

#include <QHash>
#include <QString>
#include <QUrl>

#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>

#include <qcoro/qcorotask.h>

class LibraryTagDao;
class QNetworkAccessManager;

// The lyrics service answered with a server error, an unreadable body or not at all.
class FetchOnlineLyricsException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Looks lyrics up at LRCLIB. A lookup waits a second first, and a newer one in that second
// replaces it (the older caller gets null); answers are kept per artist and title for the
// life of the object. Synced lyrics of a known artist are written back to the library.
class OnlineLyricsService : public std::enable_shared_from_this<OnlineLyricsService> {
public:
    using Result = std::optional<LyricsAndArtResult>;

    static constexpr std::chrono::milliseconds debounce{1000};
    static constexpr std::chrono::milliseconds timeout{5000};
    // An answer is a few kilobytes; a bigger one is not lyrics.
    static constexpr qint64 maxAnswerBytes = 2 * 1024 * 1024;

    OnlineLyricsService(std::shared_ptr<QNetworkAccessManager> network,
                        std::shared_ptr<LibraryTagDao> dao, QUrl baseUrl,
                        Clock& clock = Clock::instance());
    virtual ~OnlineLyricsService();

    // Null: nothing found, or a newer lookup superseded this one. Fails with the request's
    // error (FetchOnlineLyricsTimeoutException after five seconds).
    virtual Future<Result> fetchOnlineLyrics(std::optional<QString> album,
                                             std::optional<QString> artist,
                                             std::optional<qint64> durationMs, QString title);

    // The one request; null for no lyrics (any status below 500 other than 200).
    QCoro::Task<Result> fetchLrcLineFromLrcLib(QString title, std::optional<QString> album,
                                               std::optional<QString> artist,
                                               std::optional<qint64> durationMs);

    // The address of the request: "/api/get" with the artist, title, album and, when known,
    // the duration in whole seconds (halves away from zero).
    static QUrl requestUrl(const QUrl& baseUrl, const QString& title,
                           const std::optional<QString>& album,
                           const std::optional<QString>& artist, std::optional<qint64> durationMs);
    // A 200 answer read: synced lyrics, else plain lyrics, else null. Throws
    // FetchOnlineLyricsException when the body is not JSON.
    static Result readAnswer(const QByteArray& body);

private:
    struct Answer {
        int status = 0;
        QByteArray body;
    };
    static QCoro::Task<void> runPending(std::shared_ptr<OnlineLyricsService> self,
                                        Completer<Result> completion, std::optional<QString> album,
                                        std::optional<QString> artist,
                                        std::optional<qint64> durationMs, QString title,
                                        QString key);
    QCoro::Task<Answer> get(QUrl url);

    std::shared_ptr<QNetworkAccessManager> network_;
    std::shared_ptr<LibraryTagDao> dao_;
    QUrl baseUrl_;
    Clock& clock_;
    QHash<QString, LyricsAndArtResult> cache_;
    std::unique_ptr<ClockTimer> debounceTimer_;
    std::optional<Completer<Result>> pending_;
};
