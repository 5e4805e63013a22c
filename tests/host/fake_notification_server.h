#pragma once

#include <QObject>
#include <QStringList>
#include <QVariantMap>

// The desktop's notification service as a test sees it: it records what it was asked to
// show and answers with an id.
class FakeNotificationServer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct Shown {
        QString appName;
        QString summary;
        QString body;
        QVariantMap hints;
    };
    QList<Shown> shown;

public Q_SLOTS:
    uint Notify(const QString& appName, uint, const QString&, const QString& summary,
                const QString& body, const QStringList&, const QVariantMap& hints, int) {
        shown << Shown{appName, summary, body, hints};
        return uint(shown.size());
    }
};
