/*
 * Turns one pooled DNS name into a list of server host names by asking a resolver over HTTP in two
 * rounds: first for the addresses of the name, then for the names each address points back to.
 * findHosts drives both rounds through askResolver, which builds the URL, refuses a status outside
 * 200 to 299 and passes the body to answerData. The lookups run one after another, so the hosts
 * keep the answer order. No state is kept between calls, and a failed lookup in either round
 * discards the hosts gathered so far.
 */
#include "radio/service/radio_host_finder.h"

#include "radio/data/look_up_radio_browser_hosts_exception.h"
#include "radio/data/radio_exception.h"
#include "radio/data/radio_format_exception.h"
#include "radio/service/radio_http_client.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <exception>

using namespace Qt::StringLiterals;

namespace {
// The arguments are taken by value because the coroutine suspends during the request and still
// needs name and type afterwards.
QCoro::Task<QStringList> askResolver(std::shared_ptr<RadioHttpClient> http, QUrl resolverUrl,
                                     QString name, int type, bool withDnssec) {
    RadioHttpClient::QueryItems items{{u"name"_s, name}, {u"type"_s, QString::number(type)}};
    if (withDnssec) items.append({u"dnssec"_s, u"false"_s});
    const QUrl url = RadioHttpClient::join(resolverUrl, {}, items);
    RadioHttpClient::Headers headers{{"Accept", "application/dns-json"}};
    auto asking = http->get(url, std::move(headers));
    const RadioHttpAnswer answer = co_await std::move(asking);
    // RadioHttpClient::get returns an HTTP error as a normal answer, so the status has to be
    // tested here before the body is read as JSON.
    if (answer.status < 200 || answer.status > 299) {
        throw RadioException(u"The resolver answered %1 for %2"_s.arg(answer.status).arg(name));
    }
    co_return RadioHostFinder::answerData(answer.body, type);
}

// Only the root dot goes; whatever else the name holds stays.
QString withoutFinalDot(QString name) {
    if (name.endsWith(u'.')) name.chop(1);
    return name;
}
}  // namespace

std::optional<QString> RadioHostFinder::reverseName(const QString& address) {
    // An IPv6 text such as "2001:db8::1" has no dot and gives nullopt; findHosts then skips that
    // address and goes on with the next.
    if (!address.contains(u'.')) return std::nullopt;
    QStringList parts = address.split(u'.');
    std::reverse(parts.begin(), parts.end());
    return parts.join(u'.') + u".in-addr.arpa"_s;
}

QStringList RadioHostFinder::answerData(const QByteArray& body, int type) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        throw RadioFormatException(u"The resolver's answer is no JSON object"_s);
    }
    QStringList data;
    // A missing "Answer" becomes an empty array, so a name without records gives an empty list and
    // not an exception.
    const QJsonArray records = doc.object().value(u"Answer"_s).toArray();
    for (const QJsonValue& record : records) {
        const QJsonObject r = record.toObject();
        // A record without a numeric type reads as -1, which equals neither typeA nor typePtr and
        // is passed over.
        if (r.value(u"type"_s).toInt(-1) != type) continue;
        const QJsonValue value = r.value(u"data"_s);
        if (value.isString()) data.append(value.toString());
    }
    return data;
}

QCoro::Task<QStringList> RadioHostFinder::findHosts(std::shared_ptr<RadioHttpClient> http,
                                                    QUrl resolverUrl, QString pooledName) {
    QStringList hosts;
    QString cause;
    try {
        auto askingA = askResolver(http, resolverUrl, pooledName, typeA, true);
        const QStringList addresses = co_await std::move(askingA);
        for (const QString& address : addresses) {
            const std::optional<QString> reverse = reverseName(address);
            if (!reverse) continue;
            auto askingPtr = askResolver(http, resolverUrl, *reverse, typePtr, false);
            const QStringList names = co_await std::move(askingPtr);
            // Names are not deduplicated: two addresses pointing back to the same name put it in
            // the list twice.
            for (const QString& name : names) hosts.append(withoutFinalDot(name));
        }
        co_return hosts;
    } catch (const RadioException& e) {
        cause = e.text();
    } catch (const std::exception& e) {
        cause = QString::fromUtf8(e.what());
    }
    throw LookUpRadioBrowserHostsException(cause);
}
