/*
 * Asks the API for one JSON answer at a time and turns it into release and contributor values.
 * Both public calls build an address from the base URL, send it through one shared request step,
 * parse the body and then read its fields leniently: a missing or mistyped field becomes an empty,
 * false or zero value, while an answer of the wrong overall shape throws. The contributor call
 * also walks from page to page along the Link header. Nothing fetched is kept between calls.
 */
#include "settings/service/release_api_client.h"

#include "platform/origin_redirect_guard.h"
#include "platform/outside_request.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QRegularExpression>
#include <QSet>
#include <QUrlQuery>

#include <limits>

using namespace Qt::StringLiterals;

namespace {

// An answer of this API is small; a bigger one is not such an answer.
constexpr qint64 releaseApiMaxBytes = 4 * 1024 * 1024;

// A missing key gives an undefined value, which is not a string, so absent, null and mistyped
// fields all read as an empty text.
QString releaseApiText(const QJsonObject& o, const QString& key) {
    const QJsonValue v = o.value(key);
    return v.isString() ? v.toString() : QString();
}

// A count as the answer gives it; negative, fractional or absurd values are read as 0 or the
// largest count.
qint64 releaseApiCount(const QJsonValue& v) {
    if (!v.isDouble()) return 0;
    const double d = v.toDouble();
    // Negated so that NaN, for which every comparison is false, also ends as 0.
    if (!(d > 0)) return 0;
    // Must come before the cast: converting a double outside the range of qint64 is undefined.
    if (d >= double(std::numeric_limits<qint64>::max() / 2))
        return std::numeric_limits<qint64>::max() / 2;
    // The cast drops the fraction: 3.7 becomes 3 and 0.5 becomes 0.
    return qint64(d);
}

// Both arguments must lie between 0 and the limit, as counts and earlier sums do. The test then
// compares before adding, so nothing overflows: were the limit 100, 70 and 40 would give 70 > 60
// and so 100.
qint64 releaseApiSaturatingAdd(qint64 a, qint64 b) {
    const qint64 limit = std::numeric_limits<qint64>::max() / 2;
    return a > limit - b ? limit : a + b;
}

// Checks the syntax only; the callers test whether the document is a list. An empty body is a
// syntax error too and throws.
QJsonDocument releaseApiParse(const QByteArray& body, const QString& what) {
    QJsonParseError error;
    QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError)
        throw ReleaseApiException(u"The "_s + what + u" answer is not JSON: "_s +
                                  error.errorString());
    return doc;
}

}  // namespace

ReleaseApiClient::ReleaseApiClient(std::shared_ptr<QNetworkAccessManager> network, QUrl baseUrl,
                                   std::chrono::milliseconds timeout)
    : network_(std::move(network)), baseUrl_(std::move(baseUrl)), timeout_(timeout) {}

QUrl ReleaseApiClient::endpoint(const QStringList& segments) const {
    QUrl url = baseUrl_;
    QString path = url.path(QUrl::FullyEncoded);
    // Without this a base path of "/api/" would give "/api//repos"; now it gives the same address
    // as "/api".
    if (path.endsWith(u'/')) path.chop(1);
    // Owner and name are ours, but each is still one encoded segment.
    for (const QString& segment : segments)
        path += u'/' + QString::fromLatin1(QUrl::toPercentEncoding(segment));
    // The path is already percent-encoded, and strict mode keeps it so. The default mode would
    // encode the percent signs again, turning "%2F" into "%252F".
    url.setPath(path, QUrl::StrictMode);
    return url;
}

// The next link comes from the answer, so it is tested before it is requested. An address with a
// user name or password is turned down even when its origin matches.
bool ReleaseApiClient::onApiHost(const QUrl& url) const {
    return url.isValid() && OriginRedirectGuard::sameOrigin(url, baseUrl_) &&
           url.userInfo().isEmpty();
}

std::optional<QUrl> ReleaseApiClient::nextLink(const QByteArray& linkHeader) {
    // <https://api.example/x?page=2>; rel="next", <...>; rel="last"
    static const QRegularExpression part(uR"re(<([^>]*)>\s*;([^,]*))re"_s);
    // The quotes are optional, and the value may hold several words: rel="prev next" is split at
    // the blanks and counts as next.
    static const QRegularExpression relNext(uR"re(\brel\s*=\s*"?([^";]*)"?)re"_s);
    const QString header = QString::fromLatin1(linkHeader);
    for (auto it = part.globalMatch(header); it.hasNext();) {
        const auto match = it.next();
        const auto rel = relNext.match(match.captured(2));
        if (!rel.hasMatch() || !rel.captured(1).split(u' ').contains(u"next"_s)) continue;
        const QUrl url(match.captured(1), QUrl::StrictMode);
        // A relative or malformed address is passed over, and the search goes on with the later
        // entries.
        if (url.isValid() && !url.isRelative()) return url;
    }
    return std::nullopt;
}

// Takes the address by value because the coroutine needs it again after the wait, for the host in
// the exception.
QCoro::Task<ReleaseApiClient::Answer> ReleaseApiClient::get(QUrl url) {
    OutsideRequest request;
    request.url = url;
    request.headers = {{"User-Agent", "Tavelune"}, {"Accept", "application/vnd.github+json"}};
    request.transferTimeout = timeout_;
    // A redirect would leave the API's host unchecked.
    request.redirects = OutsideRequest::Redirects::none;
    request.maxBodyBytes = releaseApiMaxBytes;
    auto sending = OutsideRequest::send(*network_, std::move(request));
    OutsideRequest::Answer answer = co_await std::move(sending);
    if (const auto problem = answer.problem()) {
        // The exception carries a status only when the server answered with an error status; for
        // other failures it is 0, so callers can tell a 403 from a lost connection.
        const bool status = problem->failure == OutsideRequest::Failure::httpStatus;
        throw ReleaseApiException(problem->text, status ? problem->status : 0, url.host(),
                                  answer.error);
    }
    co_return Answer{std::move(answer.body), answer.header("Link")};
}

QCoro::Task<std::optional<Release>> ReleaseApiClient::latestRelease(QString owner,
                                                                    QString repository) {
    QUrl url = endpoint({u"repos"_s, owner, repository, u"releases"_s});
    // One release: the newest, with its files.
    QUrlQuery query;
    query.addQueryItem(u"per_page"_s, u"1"_s);
    url.setQuery(query);
    auto getting = get(url);
    const Answer answer = co_await std::move(getting);
    const QJsonDocument doc = releaseApiParse(answer.body, u"release"_s);
    if (!doc.isArray()) throw ReleaseApiException(u"The release answer is not a list"_s);
    const QJsonArray releases = doc.array();
    if (releases.isEmpty()) co_return std::nullopt;
    if (!releases.first().isObject())
        throw ReleaseApiException(u"The release answer holds no release"_s);
    const QJsonObject o = releases.first().toObject();
    Release release;
    // A missing, mistyped or empty tag leaves the field at its default.
    if (const QJsonValue tag = o.value(u"tag_name"_s); tag.isString() && !tag.toString().isEmpty())
        release.tagName = tag.toString();
    release.prerelease = o.value(u"prerelease"_s).toBool(false);
    release.draft = o.value(u"draft"_s).toBool(false);
    // Without an assets list the loop runs zero times. Two files with 120 and 30 downloads add up
    // to 150.
    for (const QJsonValue& asset : o.value(u"assets"_s).toArray())
        release.downloads = releaseApiSaturatingAdd(
            release.downloads, releaseApiCount(asset.toObject().value(u"download_count"_s)));
    co_return release;
}

// Pages are read strictly one after another, since each address comes from the answer before it. A
// failure on a later page throws and drops the contributors gathered so far. Members are used
// again after each wait, so the client must outlive the task.
QCoro::Task<QList<Contributor>> ReleaseApiClient::contributors(QString owner, QString repository) {
    QUrl url = endpoint({u"repos"_s, owner, repository, u"contributors"_s});
    QUrlQuery query;
    query.addQueryItem(u"anon"_s, u"false"_s);
    url.setQuery(query);
    QList<Contributor> out;
    QSet<QString> visited;
    for (int page = 0; page < maxContributorPages; ++page) {
        // Noted before the request, so that a page whose next link points to itself also ends the
        // loop.
        visited.insert(url.toString(QUrl::FullyEncoded));
        auto getting = get(url);
        const Answer answer = co_await std::move(getting);
        const QJsonDocument doc = releaseApiParse(answer.body, u"contributor"_s);
        if (!doc.isArray()) throw ReleaseApiException(u"The contributor answer is not a list"_s);
        for (const QJsonValue& v : doc.array()) {
            // An entry that is not an object is skipped and does not fail the whole list.
            if (!v.isObject()) continue;
            const QJsonObject o = v.toObject();
            Contributor c;
            c.login = releaseApiText(o, u"login"_s);
            c.id = releaseApiCount(o.value(u"id"_s));
            c.avatarUrl = releaseApiText(o, u"avatar_url"_s);
            c.htmlUrl = releaseApiText(o, u"html_url"_s);
            c.type = releaseApiText(o, u"type"_s);
            c.siteAdmin = o.value(u"site_admin"_s).toBool(false);
            c.contributions = releaseApiCount(o.value(u"contributions"_s));
            out << c;
        }
        const std::optional<QUrl> next = nextLink(answer.link);
        // Another host, a loop or no link: the list ends here.
        if (!next || !onApiHost(*next) || visited.contains(next->toString(QUrl::FullyEncoded)))
            break;
        // The link replaces the whole address, query included, so the parameters set for the first
        // page are not added again.
        url = *next;
    }
    co_return out;
}
