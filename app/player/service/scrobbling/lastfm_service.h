#pragma once

#include "platform/clock.h"
#include "platform/completer.h"
#include "player/service/scrobbling/scrobbling_options.h"

#include <QObject>
#include <QString>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

class LastfmClient;
class QNetworkAccessManager;
class SettingsService;

// Reports titles to Last.fm once the user enabled it and authorised this application, and
// runs that authorisation. The key, secret and session come from the settings service only.
class LastfmService : public QObject, public std::enable_shared_from_this<LastfmService> {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds pollInterval{10000};
    static constexpr std::chrono::milliseconds pollLimit{120000};

    // No clock: the registered one.
    LastfmService(std::shared_ptr<SettingsService> settings,
                  std::shared_ptr<QNetworkAccessManager> network, ScrobblingOptions options = {},
                  Clock* clock = nullptr);
    ~LastfmService() override;

    bool isAuthorized() const { return isAuthorized_; }
    bool hasClient() const { return client_ != nullptr; }

    // With an authorised client: it becomes current and its session is stored. Without: the
    // client is built again from the stored settings.
    QCoro::Task<void> init(std::shared_ptr<LastfmClient> lastFmAuthorized = nullptr);

    // Stores the key and secret, opens the approval page in the browser and polls for the
    // session. Ends when authorised; throws LastfmAuthorizationException when the time is
    // up, the page could not be opened or a newer authorisation took over, and
    // ScrobbleException when no token could be had.
    QCoro::Task<void> authorize(QString apiKey, QString apiSecret);

    // Only while authorised and enabled; a failure is logged. `startedAt`: Unix seconds at
    // which the title started playing.
    QCoro::Task<void> exposeTitleToLastfm(QString artist, QString title, qint64 startedAt);

Q_SIGNALS:
    void isAuthorizedChanged(bool value);

private:
    void setAuthorized(bool value);
    // The poll's wait, cut short by a newer authorisation.
    QCoro::Task<void> waitForNextPoll();

    std::shared_ptr<SettingsService> settings_;
    std::shared_ptr<QNetworkAccessManager> network_;
    ScrobblingOptions options_;
    Clock& clock_;
    std::shared_ptr<LastfmClient> client_;
    bool isAuthorized_ = false;
    std::uint64_t authorizeGeneration_ = 0;
    std::optional<Completer<void>> pollWake_;
};
