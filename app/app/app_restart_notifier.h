#pragma once

#include <QObject>
#include <QUuid>

// A process-wide key; storing a new one makes the root view build its content again
// (services, managers and the router stay).
class AppRestartNotifier : public QObject {
    Q_OBJECT
public:
    static AppRestartNotifier& instance();
    QUuid key() const { return key_; }
    void restart();

Q_SIGNALS:
    void keyChanged();

private:
    QUuid key_ = QUuid::createUuid();
};

inline AppRestartNotifier& appRestartNotifier() {
    return AppRestartNotifier::instance();
}
