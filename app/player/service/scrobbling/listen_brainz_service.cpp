/*
 * Holds the ListenBrainz client built from the stored token and reports each title through it in
 * two steps, the finished record first and the playing-now notice second. init() must have found a
 * token before anything is sent; until then reports return silently.
 */
#include "player/service/scrobbling/listen_brainz_service.h"

#include "common/data/preference_keys.h"
#include "platform/logger.h"
#include "player/service/scrobbling/listen_brainz_client.h"
#include "settings/service/settings_service.h"

#include <QNetworkAccessManager>

using namespace Qt::StringLiterals;

namespace {
const QString kListenBrainzServiceTag = u"ListenBrainzService"_s;
}  // namespace

ListenBrainzService::ListenBrainzService(std::shared_ptr<SettingsService> settings,
                                         std::shared_ptr<QNetworkAccessManager> network,
                                         ScrobblingOptions options)
    : settings_(std::move(settings)), network_(std::move(network)), options_(std::move(options)) {}

ListenBrainzService::~ListenBrainzService() = default;

QCoro::Task<void> ListenBrainzService::init(std::optional<QString> newKey, bool rethrowError) {
    auto self = weak_from_this().lock();
    try {
        if (newKey) {
            auto storing = settings_->setValue(PreferenceKeys::listenBrainzApiKey, *newKey);
            co_await std::move(storing);
        }
        // Read back from the settings, so a new key and a plain start take the same path. Without
        // a stored token the current client stays as it is.
        if (const auto token = settings_->getString(PreferenceKeys::listenBrainzApiKey))
            client_ = std::make_shared<ListenBrainzClient>(network_, options_, *token);
    } catch (const std::exception& error) {
        Logger::e(QString::fromUtf8(error.what()), kListenBrainzServiceTag);
        // Rethrows the same exception, already logged, for a caller that has to show the failure.
        if (rethrowError) throw;
    }
}

QCoro::Task<void> ListenBrainzService::exposeTrackToListenBrainz(
    QString artist, QString title, qint64 startedAt, std::function<bool()> stillPlaying) {
    auto self = weak_from_this().lock();
    if (!client_) co_return;
    if (!settings_->value(PreferenceKeys::enableListenBrainzScrobbling)) co_return;
    // The copy keeps this client for both submissions, even if init() installs another between
    // them.
    auto client = client_;
    try {
        auto single = client->submitSingle(artist, title, startedAt);
        co_await std::move(single);
        // Behind a slow service the next title may have started already.
        if (stillPlaying && !stillPlaying()) co_return;
        // Shares the try block with the single listen, so a failure there jumps past this.
        auto playingNow = client->submitPlayingNow(artist, title);
        co_await std::move(playingNow);
    } catch (const std::exception& error) {
        Logger::e(QString::fromUtf8(error.what()), kListenBrainzServiceTag);
    }
}
