#pragma once

#include <QNetworkAccessManager>

#include <chrono>
#include <memory>

// Builds the HTTP client. Qt sets no transfer time-out by default, so a stalled server
// would hold a request for ever: every client gets one.
class HttpClientModule {
public:
    static constexpr std::chrono::milliseconds transferTimeout{30000};
    std::shared_ptr<QNetworkAccessManager> client() const;
};
