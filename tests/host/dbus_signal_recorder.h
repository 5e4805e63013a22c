#pragma once

#include <QList>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

// Records the MPRIS player's signals as a desktop shell on the bus receives them.
class DBusSignalRecorder : public QObject {
    Q_OBJECT
public:
    QList<QVariantMap> changes;
    QList<qlonglong> seeks;

public Q_SLOTS:
    void propertiesChanged(const QString&, const QVariantMap& changed, const QStringList&) {
        changes << changed;
    }
    void seeked(qlonglong positionMicroseconds) { seeks << positionMicroseconds; }
};
