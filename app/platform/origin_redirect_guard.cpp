/*
 * Lets a reply follow redirects within the origin it started from and aborts it otherwise. prepare
 * makes Qt ask before each redirect, and the handler from attach answers, so both are needed on
 * the same request. The guard is shared with that handler and can be read after the reply is gone.
 */
#include "platform/origin_redirect_guard.h"

#include <QNetworkReply>
#include <QNetworkRequest>

using namespace Qt::StringLiterals;

namespace {
int portOf(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.port(scheme == u"https"_s ? 443 : scheme == u"http"_s ? 80 : -1);
}
}  // namespace

void OriginRedirectGuard::prepare(QNetworkRequest& request) {
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
}

bool OriginRedirectGuard::sameOrigin(const QUrl& a, const QUrl& b) {
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
           a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && portOf(a) == portOf(b);
}

std::shared_ptr<OriginRedirectGuard> OriginRedirectGuard::attach(QNetworkReply* reply) {
    auto guard = std::make_shared<OriginRedirectGuard>();
    // Copied now because the reply's url changes as redirects are followed; each hop is compared
    // with the first address.
    const QUrl origin = reply->url();
    QObject::connect(reply, &QNetworkReply::redirected, reply,
                     [reply, guard, origin](const QUrl& to) {
                         if (sameOrigin(origin, to) && to.userInfo().isEmpty()) {
                             Q_EMIT reply->redirectAllowed();
                             return;
                         }
                         // Stored before the abort, which emits finished at once: a handler there
                         // already reads the target.
                         guard->refused_ = to;
                         reply->abort();
                     });
    return guard;
}
