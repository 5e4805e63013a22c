#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

class RadioHttpClient;

// Finds the directory's servers: the A records of the pooled name, then the PTR record of
// each address, from a DNS-over-HTTPS resolver with a JSON interface.
class RadioHostFinder {
public:
    static constexpr int typeA = 1;
    static constexpr int typePtr = 12;

    // The server names in answer order; empty when the resolver knows no address. Any
    // failure ends in LookUpRadioBrowserHostsException.
    static QCoro::Task<QStringList> findHosts(std::shared_ptr<RadioHttpClient> http,
                                              QUrl resolverUrl, QString pooledName);

    // "1.2.3.4" -> "4.3.2.1.in-addr.arpa"; none for a text without ".".
    static std::optional<QString> reverseName(const QString& address);
    // The "data" of the answer records of that type (a CNAME on the way is skipped). Throws
    // RadioFormatException for a body that is no JSON object.
    static QStringList answerData(const QByteArray& body, int type);
};
