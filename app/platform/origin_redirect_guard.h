#pragma once

#include <QUrl>

#include <memory>
#include <optional>

class QNetworkReply;
class QNetworkRequest;

// A request that carries credentials (a key in a header or in the body) follows a redirect only
// within its own origin: scheme, host and port. Another server never receives them; the reply
// ends aborted instead, and refusedTarget() says where it was sent.
class OriginRedirectGuard {
public:
    // Before the request is sent.
    static void prepare(QNetworkRequest& request);
    // Right after it was sent.
    static std::shared_ptr<OriginRedirectGuard> attach(QNetworkReply* reply);

    static bool sameOrigin(const QUrl& a, const QUrl& b);

    const std::optional<QUrl>& refusedTarget() const { return refused_; }

private:
    std::optional<QUrl> refused_;
};
