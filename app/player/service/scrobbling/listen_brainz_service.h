#pragma once

#include "player/service/scrobbling/scrobbling_options.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

class ListenBrainzClient;
class QNetworkAccessManager;
class SettingsService;

// Reports titles to ListenBrainz once the user enabled it and gave a token, which comes from
// the settings service only.
class ListenBrainzService : public std::enable_shared_from_this<ListenBrainzService> {
public:
    ListenBrainzService(std::shared_ptr<SettingsService> settings,
                        std::shared_ptr<QNetworkAccessManager> network,
                        ScrobblingOptions options = {});
    ~ListenBrainzService();

    bool hasClient() const { return client_ != nullptr; }
    std::shared_ptr<const ListenBrainzClient> client() const { return client_; }

    // Stores `newKey` when given, then builds the client from the stored token. A failure is
    // logged, and raised as well with `rethrowError`.
    QCoro::Task<void> init(std::optional<QString> newKey = std::nullopt, bool rethrowError = false);

    // The single listen, listened at `startedAt` (Unix seconds), then the playing-now one
    // while `stillPlaying` says the title has not ended (none: always); only with a client and
    // while enabled. A failure is logged (a failed single listen skips the playing-now one).
    QCoro::Task<void> exposeTrackToListenBrainz(QString artist, QString title, qint64 startedAt,
                                                std::function<bool()> stillPlaying = {});

private:
    std::shared_ptr<SettingsService> settings_;
    std::shared_ptr<QNetworkAccessManager> network_;
    ScrobblingOptions options_;
    std::shared_ptr<ListenBrainzClient> client_;
};
