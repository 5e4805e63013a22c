#pragma once

#include "common/data/radio_station_record.h"
#include "common/data/radio_tag_record.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <memory>

#include <qcoro/qcorotask.h>

class RadioHttpClient;

// The requests to one directory server and the reading of its answers. A body that is no
// JSON array or object fails with RadioFormatException, a value of the wrong kind with
// RadioTypeException; the HTTP status is not looked at, so an error page is a format error.
class RadioDirectoryConnection {
public:
    enum class StationsBy { name, country, tag, language };

    RadioDirectoryConnection(QString host, QUrl baseUrl, std::shared_ptr<RadioHttpClient> http);

    const QString& host() const { return host_; }

    QCoro::Task<QList<RadioStationRecord>> stationsBy(StationsBy by, QString term, int limit) const;
    QCoro::Task<QList<RadioStationRecord>> stationsByUuid(QString uuid) const;
    QCoro::Task<QList<RadioStationRecord>> stationsByUrl(QString url) const;
    QCoro::Task<QList<RadioTagRecord>> tags(int limit) const;
    // Counts a play; the answer is read but not used.
    QCoro::Task<void> click(QString uuid) const;

    // Pure readers of the directory's answers; a single object counts as a list of one.
    static QList<RadioStationRecord> parseStations(const QByteArray& body);
    static QList<RadioTagRecord> parseTags(const QByteArray& body);

private:
    QCoro::Task<QByteArray> fetch(QByteArray encodedPath,
                                  QList<std::pair<QString, QString>> query) const;

    QString host_;
    QUrl baseUrl_;
    std::shared_ptr<RadioHttpClient> http_;
};
