/*
 * Creates the shared notifier on first use and stores a fresh key before announcing it, so
 * listeners read the new one.
 */
#include "app/app_restart_notifier.h"

AppRestartNotifier& AppRestartNotifier::instance() {
    static AppRestartNotifier notifier;
    return notifier;
}

void AppRestartNotifier::restart() {
    key_ = QUuid::createUuid();
    Q_EMIT keyChanged();
}
