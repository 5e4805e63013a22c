#pragma once

#include "common/data/audio.h"
#include "common/data/radio_tag_record.h"
#include "platform/async_lock.h"
#include "platform/completer.h"
#include "radio/data/radio_browser_server_unavailable_exception.h"
#include "radio/data/radio_directory_not_connected_exception.h"
#include "radio/data/radio_format_exception.h"
#include "radio/data/radio_network_exception.h"
#include "radio/data/radio_options.h"
#include "radio/service/radio_directory_connection.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;
class RadioDao;
class RadioHttpClient;

// The one gateway to the radio directory and the user's radio library. Finds the
// directory's servers on first use, picks one at random and sends every directory request
// through a wrapper that moves to another server only when an answer cannot be read.
// Opens no connection until the first call; lives for the process.
class RadioService : public QObject {
    Q_OBJECT
public:
    static const QString tag;
    // A uniformly random index below `count` (count > 0).
    using RandomIndex = std::function<qsizetype(qsizetype count)>;

    // Without a generator the process-wide one is used.
    RadioService(std::shared_ptr<RadioDao> dao, std::shared_ptr<QNetworkAccessManager> network,
                 RadioOptions options = {}, RandomIndex random = {});
    ~RadioService() override;

    // The host of the current connection; connects to a random server not in excludeHosts
    // (any server when all are excluded) when there is none. Discovery runs while no server
    // is known; concurrent first calls share one.
    QCoro::Task<QString> connectToServer(QSet<QString> excludeHosts = {});
    // The host of the current connection, if any.
    std::optional<QString> currentHost() const;
    // The servers found by discovery, in answer order.
    const QStringList& knownHosts() const { return hosts_; }

    // At most 300 stations of the first non-empty criterion of name, country, tag, language;
    // none given: no request and an empty list.
    QCoro::Task<QList<Audio>> search(int limit, std::optional<QString> name = std::nullopt,
                                     std::optional<QString> country = std::nullopt,
                                     std::optional<QString> tag = std::nullopt,
                                     std::optional<QString> language = std::nullopt);
    // Most stations first. Every failure becomes LoadTagsFailedException.
    QCoro::Task<QList<RadioTagRecord>> loadTags();
    // The starred station first; the directory unless localOnly.
    QCoro::Task<std::optional<Audio>> getAudioByUUID(QString uuid, bool localOnly);
    // The directory's station of that stream, stored as starred when it has a uuid.
    QCoro::Task<std::optional<Audio>> getAudioByUrl(QString url);
    // Counts a play; failures are only logged.
    QCoro::Task<void> clickStation(QString uuid);
    // Another station sharing enough of this one's tags, or none.
    QCoro::Task<std::optional<Audio>> findSimilarStation(Audio station);

    // --- The user's radio library ---------------------------------------------------------
    QCoro::Task<QStringList> getStarredStations();
    // True when the station is starred afterwards. A station without uuid is never stored.
    QCoro::Task<bool> toggleStarredStation(Audio station);
    QCoro::Task<QStringList> getFavRadioTags();
    QCoro::Task<void> toggleFavRadioTag(QString name);
    QCoro::Task<void> wipeRadioLibrary();
    QCoro::Task<std::optional<QString>> getStationNameByUUID(QString uuid);
    QCoro::Task<std::optional<QString>> getStationImageByUUID(QString uuid);

    // A tag without any decimal digit; only those count when looking for similar stations.
    static bool isKeptTag(const QString& tag);
    // Whether `candidate` shares enough of the station's kept tags: 1 of 1 to 3, 2 of 4 to 10,
    // 3 of more. The station's tags are lower-cased and trimmed, the candidate's taken as
    // they are.
    static bool isSimilar(const QStringList& stationKeptTags, const Audio& candidate);
    static constexpr int maxRequestAttempts = 3;
    static constexpr int maxSimilarPasses = 5;
    static constexpr int maxStations = 300;
    static constexpr int maxTags = 5000;

private:
    using Connection = std::shared_ptr<const RadioDirectoryConnection>;

    // Runs request against the current connection; on an unreadable answer leaves that host
    // for the rest of this call and tries another, at most three attempts in all.
    template <typename R, typename F>
    QCoro::Task<R> withServerRetry(F request);

    QCoro::Task<QStringList> discoverHosts();
    void dropIfCurrent(const Connection& used);
    // What a call still running when the service goes fails with.
    static QString closedText();

    std::shared_ptr<RadioDao> dao_;
    RadioOptions options_;
    RandomIndex random_;
    std::shared_ptr<RadioHttpClient> http_;
    QStringList hosts_;
    Connection connection_;
    std::optional<Future<QStringList>> discovery_;
    std::uint64_t discoveryGeneration_ = 0;
    // A toggle reads the set before it writes: two at once would both see the old set.
    AsyncLock toggleLock_;
};

template <typename R, typename F>
QCoro::Task<R> RadioService::withServerRetry(F request) {
    QPointer<RadioService> alive(this);
    QSet<QString> excluded;
    QString lastError;
    for (int attempt = 0; attempt < maxRequestAttempts; ++attempt) {
        auto connecting = connectToServer(excluded);
        co_await std::move(connecting);
        if (!alive) throw RadioNetworkException(closedText());
        const Connection used = connection_;
        if (!used) throw RadioDirectoryNotConnectedException();
        try {
            auto running = request(*used);
            if constexpr (std::is_void_v<R>) {
                co_await std::move(running);
                co_return;
            } else {
                co_return co_await std::move(running);
            }
        } catch (const RadioFormatException& e) {
            lastError = e.text();
        }
        if (!alive) throw RadioNetworkException(closedText());
        excluded.insert(used->host());
        dropIfCurrent(used);
    }
    throw RadioBrowserServerUnavailableException(lastError);
}
