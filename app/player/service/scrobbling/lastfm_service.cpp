/*
 * Keeps one current Last.fm client, built from stored settings or handed over by a finished
 * authorisation, and sends titles through it. authorize() stores the key pair, opens the approval
 * page and polls until the token yields a session, then passes the new client to init(), which
 * makes it current and stores its session. A generation counter and a wakeable wait let a newer
 * authorize() call end an older one. Scrobble failures end in the log, while authorisation
 * failures reach the caller.
 */
#include "player/service/scrobbling/lastfm_service.h"

#include "common/data/preference_keys.h"
#include "platform/logger.h"
#include "platform/plugins/platform_plugins.h"
#include "platform/plugins/url_opener_plugin.h"
#include "player/service/scrobbling/lastfm_client.h"
#include "player/service/scrobbling/scrobble_exception.h"
#include "settings/service/settings_service.h"

#include <QNetworkAccessManager>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {
const QString kLastfmServiceTag = u"LastfmService"_s;

// The token rides in the page's address: never logged, and only a web page is opened.
bool openLastfmApprovalPage(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    if (scheme != u"http"_s && scheme != u"https"_s) {
        Logger::w(u"The authorisation page is not a web address; not opened"_s, kLastfmServiceTag);
        return false;
    }
    auto& plugins = PlatformPlugins::instance();
    // Every false from this function becomes the noBrowser reason in authorize(), including a
    // refusal by the opener itself.
    if (!plugins.has<UrlOpenerPlugin>()) {
        Logger::w(u"No browser to open the authorisation page"_s, kLastfmServiceTag);
        return false;
    }
    return plugins.get<UrlOpenerPlugin>()->openUrl(url);
}
}  // namespace

// The clock is kept as a reference, so one passed in must outlive the service.
LastfmService::LastfmService(std::shared_ptr<SettingsService> settings,
                             std::shared_ptr<QNetworkAccessManager> network,
                             ScrobblingOptions options, Clock* clock)
    : settings_(std::move(settings)),
      network_(std::move(network)),
      options_(std::move(options)),
      clock_(clock ? *clock : Clock::instance()) {}

LastfmService::~LastfmService() = default;

void LastfmService::setAuthorized(bool value) {
    if (isAuthorized_ == value) return;
    // Set before the signal, so that a slot asking isAuthorized() sees the new value.
    isAuthorized_ = value;
    Q_EMIT isAuthorizedChanged(value);
}

QCoro::Task<void> LastfmService::init(std::shared_ptr<LastfmClient> lastFmAuthorized) {
    // Holds the service alive across the suspensions below. Unlike shared_from_this(), this yields
    // null instead of throwing when no shared_ptr owns the service; then the owner must keep it
    // alive.
    auto self = weak_from_this().lock();
    if (lastFmAuthorized && lastFmAuthorized->session()) {
        // The client is current before its session is stored, so titles can already be reported
        // while the writes are pending.
        client_ = lastFmAuthorized;
        setAuthorized(true);
        const LastfmSession session = *lastFmAuthorized->session();
        auto storingKey = settings_->setValue(PreferenceKeys::lastFmSessionKey, session.key);
        co_await std::move(storingKey);
        auto storingName = settings_->setValue(PreferenceKeys::lastFmUsername, session.name);
        co_await std::move(storingName);
        co_return;
    }
    const auto apiKey = settings_->getString(PreferenceKeys::lastFmApiKey);
    const auto secret = settings_->getString(PreferenceKeys::lastFmSecret);
    const auto sessionKey = settings_->getString(PreferenceKeys::lastFmSessionKey);
    const auto username = settings_->getString(PreferenceKeys::lastFmUsername);
    if (!apiKey) co_return;
    // A session counts only when secret, session key and user name are all stored. With any of
    // them missing there is still a client, so hasClient() is true while isAuthorized() is false.
    if (secret && sessionKey && username) {
        client_ = std::make_shared<LastfmClient>(network_, options_, *apiKey, *secret,
                                                 LastfmSession{*sessionKey, *username});
        setAuthorized(true);
    } else {
        client_ =
            std::make_shared<LastfmClient>(network_, options_, *apiKey, secret.value_or(QString()));
        setAuthorized(false);
    }
}

QCoro::Task<void> LastfmService::waitForNextPoll() {
    Completer<void> wake;
    // Two paths can wake this wait: the timer after pollInterval, or authorize() through this copy
    // of the completer.
    pollWake_ = wake;
    auto timer = clock_.singleShot(pollInterval, [wake]() mutable { wake.complete(); });
    const Future<void> woken = wake.future();
    co_await woken;
}

QCoro::Task<void> LastfmService::authorize(QString apiKey, QString apiSecret) {
    auto self = weak_from_this().lock();
    // Each call remembers its own number. If the first holds 1 and a second raises the counter to
    // 2, the first finds 1 != 2 at its next check and ends as superseded.
    const std::uint64_t generation = ++authorizeGeneration_;
    // The earlier poll ends now rather than at its next attempt.
    if (pollWake_) pollWake_->complete();
    pollWake_.reset();

    auto storingKey = settings_->setValue(PreferenceKeys::lastFmApiKey, apiKey);
    co_await std::move(storingKey);
    auto storingSecret = settings_->setValue(PreferenceKeys::lastFmSecret, apiSecret);
    co_await std::move(storingSecret);
    // Kept local: the current client goes on scrobbling until init() replaces it.
    auto client = std::make_shared<LastfmClient>(network_, options_, apiKey, apiSecret);
    auto requesting = client->requestToken();
    const QString token = co_await std::move(requesting);
    // A newer call may have run during the awaits above; checking here avoids opening a page for
    // an outdated token.
    if (generation != authorizeGeneration_)
        throw LastfmAuthorizationException(LastfmAuthorizationException::Reason::superseded);
    if (!openLastfmApprovalPage(client->authorizationUrl(token)))
        throw LastfmAuthorizationException(LastfmAuthorizationException::Reason::noBrowser);

    // The limit counts from the opening of the page. With a 10 s interval and a 120 s limit, quick
    // answers allow attempts at about 10, 20 and so on up to 110 s; the wake at 120 s times out.
    const auto started = clock_.now();
    auto waiting = waitForNextPoll();
    co_await std::move(waiting);
    while (true) {
        if (generation != authorizeGeneration_)
            throw LastfmAuthorizationException(LastfmAuthorizationException::Reason::superseded);
        if (clock_.now() - started >= pollLimit)
            throw LastfmAuthorizationException(LastfmAuthorizationException::Reason::timedOut);
        try {
            auto finishing = client->finishAuthorization(token);
            auto authorized = co_await std::move(finishing);
            // Drops a session won by an outdated call. This exception is no ScrobbleException, so
            // it passes the catch below and leaves the loop.
            if (generation != authorizeGeneration_)
                throw LastfmAuthorizationException(
                    LastfmAuthorizationException::Reason::superseded);
            auto initializing = init(std::move(authorized));
            co_await std::move(initializing);
            co_return;
        } catch (const ScrobbleException& error) {
            // Mostly "not approved yet".
            Logger::w(QString::fromUtf8(error.what()), kLastfmServiceTag);
        }
        // Stands after the handler because C++ forbids co_await inside a catch block.
        auto nextWait = waitForNextPoll();
        co_await std::move(nextWait);
    }
}

QCoro::Task<void> LastfmService::exposeTitleToLastfm(QString artist, QString title,
                                                     qint64 startedAt) {
    auto self = weak_from_this().lock();
    if (!isAuthorized_ || !client_) co_return;
    if (!settings_->value(PreferenceKeys::enableLastFmScrobbling)) co_return;
    // A copy keeps this client alive through the request even if init() replaces client_
    // meanwhile.
    auto client = client_;
    try {
        auto scrobbling = client->scrobble(artist, title, startedAt);
        co_await std::move(scrobbling);
    } catch (const std::exception& error) {
        Logger::e(QString::fromUtf8(error.what()), kLastfmServiceTag);
    }
}
