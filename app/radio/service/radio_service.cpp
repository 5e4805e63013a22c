/*
 * Answers radio queries from a local store and from a remote directory whose servers are found at
 * run time. Directory calls go through withServerRetry, which lets connectToServer pick a host,
 * runs the request on it and, after a format error, drops that connection and picks again. hosts_,
 * connection_ and discovery_ are shared by concurrent calls, so connectToServer and discoverHosts
 * check after suspending that the service still exists before they touch them. Library calls go to
 * the DAO, and the two toggles take turns through toggleLock_.
 */
#include "radio/service/radio_service.h"

#include "platform/async.h"
#include "platform/logger.h"
#include "radio/data/find_radio_browser_hosts_timeout_exception.h"
#include "radio/data/load_tags_failed_exception.h"
#include "radio/data/load_tags_timeout_exception.h"
#include "radio/persistence/radio_dao.h"
#include "radio/service/radio_host_finder.h"
#include "radio/service/radio_http_client.h"

#include <QPointer>
#include <QRandomGenerator>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

const QString RadioService::tag = u"RadioService"_s;

namespace {
// Gives each waiting caller a task of its own around a copy of the shared future, which is the
// form discoverHosts passes to withTimeout.
QCoro::Task<QStringList> awaitRadioDiscovery(Future<QStringList> discovery) {
    co_return co_await discovery;
}

// Has the same return type as stationsBy, so search can choose between the two in one expression
// and send nothing when no criterion is set.
QCoro::Task<QList<RadioStationRecord>> noRadioStations() {
    co_return QList<RadioStationRecord>{};
}

QList<Audio> radioAudiosOf(const QList<RadioStationRecord>& stations) {
    QList<Audio> audios;
    audios.reserve(stations.size());
    for (const RadioStationRecord& s : stations) audios.append(Audio::fromStation(s));
    return audios;
}

// A missing uuid and an empty one count the same: neither can serve as a key in the store.
bool hasRadioUuid(const Audio& station) {
    return station.uuid() && !station.uuid()->isEmpty();
}
}  // namespace

// http_ is built from options_, not from the moved-from parameter. This relies on options_ being
// declared before http_ in the class, since members are initialised in declaration order.
RadioService::RadioService(std::shared_ptr<RadioDao> dao,
                           std::shared_ptr<QNetworkAccessManager> network, RadioOptions options,
                           RandomIndex random)
    : dao_(std::move(dao)),
      options_(std::move(options)),
      random_(std::move(random)),
      http_(std::make_shared<RadioHttpClient>(std::move(network), options_.transferTimeout,
                                              options_.maxBodyBytes)) {
    if (!random_) {
        // The upper bound is exclusive, so a count of 3 gives 0, 1 or 2.
        random_ = [](qsizetype count) {
            return qsizetype(QRandomGenerator::global()->bounded(qint64(count)));
        };
    }
    Logger::o(tag);
}

RadioService::~RadioService() = default;

std::optional<QString> RadioService::currentHost() const {
    if (!connection_) return std::nullopt;
    return connection_->host();
}

// --- Servers -------------------------------------------------------------------------------

QCoro::Task<QString> RadioService::connectToServer(QSet<QString> excludeHosts) {
    // An existing connection wins even if its host is in excludeHosts. To move to another server,
    // a caller must drop the connection first, as withServerRetry does through dropIfCurrent.
    if (connection_) co_return connection_->host();
    if (hosts_.isEmpty()) {
        // The service can be destroyed while discovery is awaited; the QPointer then turns null
        // and no member may be read any more.
        QPointer<RadioService> alive(this);
        auto discovering = discoverHosts();
        const QStringList found = co_await std::move(discovering);
        if (!alive) throw RadioNetworkException(closedText());
        // A concurrent call may have stored its result first, and that list stays. An empty result
        // leaves hosts_ empty, so the next call without a connection asks the resolver again.
        if (hosts_.isEmpty()) hosts_ = found;
        // A concurrent first call may have connected meanwhile: stay on its host.
        if (connection_) co_return connection_->host();
    }
    QStringList candidates;
    for (const QString& host : std::as_const(hosts_)) {
        if (!excludeHosts.contains(host)) candidates.append(host);
    }
    // With every host excluded the full list is used again. A directory with a single server is
    // thus retried on that same server instead of failing after one unreadable answer.
    if (candidates.isEmpty()) candidates = hosts_;
    if (candidates.isEmpty()) throw RadioBrowserServerUnavailableException();
    // The generator can be supplied from outside, so its result is forced into range: with 3
    // candidates, 7 becomes 2 and -1 becomes 0.
    const qsizetype index =
        std::clamp<qsizetype>(random_(candidates.size()), 0, candidates.size() - 1);
    const QString host = candidates.at(index);
    // Requests already running hold their own shared pointer to the connection they use, so
    // replacing or resetting connection_ does not take it away from them.
    connection_ = std::make_shared<const RadioDirectoryConnection>(
        host, options_.endpoints.radioHostBase(host), http_);
    co_return host;
}

QCoro::Task<QStringList> RadioService::discoverHosts() {
    // Only the first caller starts a lookup; later ones join it while discovery_ is set. findHosts
    // is static and gets its own share of http_, so it does not depend on this object staying
    // alive.
    if (!discovery_)
        discovery_ = startFuture(RadioHostFinder::findHosts(http_, options_.endpoints.radioResolver,
                                                            options_.endpoints.radioPooledName));
    const Future<QStringList> shared = *discovery_;
    // Remembered before suspending, to tell later whether discovery_ is still the one this call
    // waited for.
    const std::uint64_t generation = discoveryGeneration_;
    QPointer<RadioService> alive(this);
    auto waiting = awaitRadioDiscovery(shared);
    auto limited = withTimeout(std::move(waiting), options_.discoveryTimeout,
                               FindRadioBrowserHostsTimeoutException());
    // The exception is kept aside so that the clean-up below runs after success and failure alike.
    std::exception_ptr error;
    QStringList found;
    try {
        found = co_await std::move(limited);
    } catch (...) {
        error = std::current_exception();
    }
    // Whatever the outcome, the next call that finds no server asks again; a discovery that
    // outlived its time-out is dropped with its late result.
    if (alive && discoveryGeneration_ == generation) {
        // If two callers share generation 0, the first to resume clears the discovery and makes it
        // 1. The second then finds 0 against 1 and leaves alone a newer discovery that may have
        // started in between.
        discovery_.reset();
        ++discoveryGeneration_;
    }
    if (error) std::rethrow_exception(error);
    co_return found;
}

QString RadioService::closedText() {
    return u"The radio service was closed"_s;
}

void RadioService::dropIfCurrent(const Connection& used) {
    // Compares the connection objects, not the host names: if another call has already
    // reconnected, its new connection stays in place.
    if (connection_ == used) connection_.reset();
}

// --- Directory -----------------------------------------------------------------------------

QCoro::Task<QList<Audio>> RadioService::search(int limit, std::optional<QString> name,
                                               std::optional<QString> country,
                                               std::optional<QString> tag,
                                               std::optional<QString> language) {
    using By = RadioDirectoryConnection::StationsBy;
    // Only the upper end is capped: 500 becomes 300, while 20 stays 20.
    const int sent = std::min(limit, maxStations);
    std::optional<std::pair<By, QString>> criterion;
    const std::pair<By, const std::optional<QString>*> order[] = {
        {By::name, &name}, {By::country, &country}, {By::tag, &tag}, {By::language, &language}};
    // The criteria are not combined. With both a country and a tag given, only the country is
    // sent.
    for (const auto& [by, value] : order) {
        if (*value && !(*value)->isEmpty()) {
            criterion.emplace(by, **value);
            break;
        }
    }
    // The criterion is captured by value because the request is called once per attempt, possibly
    // after suspensions and on a different connection each time.
    auto request = [criterion, sent](const RadioDirectoryConnection& c) {
        return criterion ? c.stationsBy(criterion->first, criterion->second, sent)
                         : noRadioStations();
    };
    auto running = withServerRetry<QList<RadioStationRecord>>(std::move(request));
    const QList<RadioStationRecord> stations = co_await std::move(running);
    co_return radioAudiosOf(stations);
}

QCoro::Task<QList<RadioTagRecord>> RadioService::loadTags() {
    const Millis limit = options_.tagsTimeout;
    // The time limit sits inside the request, so each attempt gets the full tagsTimeout and the
    // time spent finding a server does not count against it.
    auto request = [limit](const RadioDirectoryConnection& c) {
        return withTimeout(c.tags(maxTags), limit, LoadTagsTimeoutException());
    };
    QString cause;
    try {
        auto running = withServerRetry<QList<RadioTagRecord>>(std::move(request));
        // The await has to stay inside the try block; returning the task itself would let its
        // failure pass the handlers by.
        co_return co_await std::move(running);
    } catch (const RadioException& e) {
        Logger::e(e, tag);
        cause = e.text();
    } catch (const std::exception& e) {
        Logger::e(e, tag);
        cause = QString::fromUtf8(e.what());
    }
    throw LoadTagsFailedException(cause);
}

// Looks in the local store first and asks the directory only on a miss. A station found in the
// directory is returned without being stored, unlike in getAudioByUrl.
QCoro::Task<std::optional<Audio>> RadioService::getAudioByUUID(QString uuid, bool localOnly) {
    auto dao = dao_;
    auto reading = dao->getStationByUuid(uuid);
    const std::optional<RadioStationRecord> stored = co_await std::move(reading);
    if (stored) {
        Logger::i(u"Station with uuid "_s + uuid + u" found in local database, returning it."_s,
                  tag);
        co_return Audio::fromStation(*stored);
    }
    if (localOnly) {
        Logger::i(
            u"Station with uuid "_s + uuid + u" not found in local database, returning null."_s,
            tag);
        co_return std::nullopt;
    }
    auto request = [uuid](const RadioDirectoryConnection& c) { return c.stationsByUuid(uuid); };
    auto running = withServerRetry<QList<RadioStationRecord>>(std::move(request));
    const QList<RadioStationRecord> stations = co_await std::move(running);
    if (stations.isEmpty()) co_return std::nullopt;
    co_return Audio::fromStation(stations.first());
}

QCoro::Task<std::optional<Audio>> RadioService::getAudioByUrl(QString url) {
    // Taken before the first suspension, so that the store is still at hand for the insert after
    // the directory has answered.
    auto dao = dao_;
    auto request = [url](const RadioDirectoryConnection& c) { return c.stationsByUrl(url); };
    auto running = withServerRetry<QList<RadioStationRecord>>(std::move(request));
    const QList<RadioStationRecord> stations = co_await std::move(running);
    if (stations.isEmpty()) co_return std::nullopt;
    const Audio station = Audio::fromStation(stations.first());
    // Stored under "" a station without uuid would be overwritten by the next one.
    if (hasRadioUuid(station)) {
        auto storing = dao->insertStarredStation(station);
        co_await std::move(storing);
    }
    co_return station;
}

QCoro::Task<void> RadioService::clickStation(QString uuid) {
    auto request = [uuid](const RadioDirectoryConnection& c) { return c.click(uuid); };
    try {
        auto running = withServerRetry<void>(std::move(request));
        co_await std::move(running);
        // Reached only once the directory's answer has been awaited without an exception.
        Logger::i(u"Station clicked: "_s + uuid, tag);
    } catch (const std::exception& e) {
        Logger::e(e, tag);
    }
}

bool RadioService::isKeptTag(const QString& tag) {
    if (tag.isEmpty()) return false;
    // Tests the characters "0" to "9" only: "jazz" is kept, "80s" and "top40" are not.
    return std::none_of(tag.begin(), tag.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

bool RadioService::isSimilar(const QStringList& stationKeptTags, const Audio& candidate) {
    QStringList candidateKept;
    for (const QString& t : candidate.tags().value_or(QStringList())) {
        if (isKeptTag(t)) candidateKept.append(t);
    }
    // A set, so that a tag listed twice counts once. For "Jazz", "jazz", "piano" and "smooth" two
    // matches are needed; a candidate with just "jazz" reaches one and is refused.
    QSet<QString> found;
    for (const QString& t : stationKeptTags) {
        const QString wanted = t.toLower().trimmed();
        if (candidateKept.contains(wanted)) found.insert(wanted);
    }
    const qsizetype count = stationKeptTags.size();
    // The threshold goes by the raw number of kept tags, repeats included. Without kept tags it is
    // 1 while nothing can be found, so the result is false.
    const qsizetype needed = count <= 3 ? 1 : count <= 10 ? 2 : 3;
    return found.size() >= needed;
}

QCoro::Task<std::optional<Audio>> RadioService::findSimilarStation(Audio station) {
    QStringList kept;
    for (const QString& t : station.tags().value_or(QStringList())) {
        if (isKeptTag(t)) kept.append(t);
    }
    // One request per pass, each with a tag not searched yet in this call: a station with
    // sixty tags must not send sixty requests of 300 stations.
    QStringList unsearched;
    // kept retains its repeats because isSimilar counts them; only the list of search terms is
    // made unique, by exact comparison.
    for (const QString& t : std::as_const(kept)) {
        if (!unsearched.contains(t)) unsearched.append(t);
    }
    // Sixty different tags give five passes, two give two. Without a kept tag there is no pass, no
    // request and no match.
    const qsizetype passes = std::min<qsizetype>(maxSimilarPasses, unsearched.size());
    QPointer<RadioService> alive(this);
    std::optional<Audio> match;
    for (qsizetype pass = 0; pass < passes; ++pass) {
        if (!alive) throw RadioNetworkException(closedText());
        const qsizetype index =
            std::clamp<qsizetype>(random_(unsearched.size()), 0, unsearched.size() - 1);
        // Removing the tag keeps it from being drawn again. As passes is never above the starting
        // size, the list still holds a tag at the start of each pass.
        const QString searched = unsearched.takeAt(index);
        // Asks for 500, which search lowers to maxStations. An exception from it ends the whole
        // call, without trying the tags that are left.
        auto searching = search(500, std::nullopt, std::nullopt, searched);
        const QList<Audio> results = co_await std::move(searching);
        match.reset();
        for (const Audio& candidate : results) {
            // The loop does not stop at a hit, so the last fitting candidate of the pass is taken.
            // Two stations without a uuid compare equal here, so such a candidate is skipped for
            // such a station.
            if (candidate.uuid() != station.uuid() && isSimilar(kept, candidate)) match = candidate;
        }
        if (match && !(*match == station)) break;
    }
    co_return match;
}

// --- The user's radio library --------------------------------------------------------------

QCoro::Task<QStringList> RadioService::getStarredStations() {
    // The DAO's task is handed straight to the caller, so its result and its errors arrive
    // unchanged.
    return dao_->getStarredStations();
}

QCoro::Task<bool> RadioService::toggleStarredStation(Audio station) {
    if (!hasRadioUuid(station)) {
        Logger::i(u"Cannot toggle starred station with null uuid."_s, tag);
        co_return false;
    }
    auto dao = dao_;
    // The captures live in the lambda object and not in the coroutine frame, so that object must
    // outlive the task it returns.
    auto work = [dao, station]() -> QCoro::Task<bool> {
        const QString uuid = *station.uuid();
        auto reading = dao->getStarredStations();
        const QStringList starred = co_await std::move(reading);
        // The stored list is read inside the lock. Of two quick toggles on an unstarred station,
        // the first inserts it and returns true; the second sees it, deletes it and returns false.
        if (starred.contains(uuid)) {
            auto deleting = dao->deleteStarredStation(uuid);
            co_await std::move(deleting);
            co_return false;
        }
        auto storing = dao->insertStarredStation(station);
        co_await std::move(storing);
        co_return true;
    };
    auto toggling = toggleLock_.synchronized(std::move(work));
    co_return co_await std::move(toggling);
}

QCoro::Task<QStringList> RadioService::getFavRadioTags() {
    return dao_->getFavRadioTags();
}

QCoro::Task<void> RadioService::toggleFavRadioTag(QString name) {
    auto dao = dao_;
    // Uses the same lock as the station toggle, so a tag toggle also waits for a running station
    // toggle. Tag names are compared exactly: "Rock" and "rock" are two favourites.
    auto work = [dao, name]() -> QCoro::Task<void> {
        auto reading = dao->getFavRadioTags();
        const QStringList tags = co_await std::move(reading);
        if (tags.contains(name)) {
            auto deleting = dao->deleteFavoriteRadioTag(name);
            co_await std::move(deleting);
        } else {
            auto storing = dao->insertFavoriteRadioTag(name);
            co_await std::move(storing);
        }
    };
    auto toggling = toggleLock_.synchronized(std::move(work));
    co_await std::move(toggling);
}

QCoro::Task<void> RadioService::wipeRadioLibrary() {
    // Works on the store alone: hosts_ and connection_ are left as they are, so directory calls go
    // on with the same server.
    return dao_->deleteRadioTables();
}

QCoro::Task<std::optional<QString>> RadioService::getStationNameByUUID(QString uuid) {
    // The uuid is this call's own copy and is not needed afterwards, so it can be moved on.
    return dao_->getStationNameByUuid(std::move(uuid));
}

QCoro::Task<std::optional<QString>> RadioService::getStationImageByUUID(QString uuid) {
    return dao_->getStationImageByUuid(std::move(uuid));
}
