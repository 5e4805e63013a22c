#include "plugins/mpris_root_adaptor.h"

#include <QGuiApplication>

MprisRootAdaptor::MprisRootAdaptor(QObject* parent) : QDBusAbstractAdaptor(parent) {}

QString MprisRootAdaptor::identity() const {
    return QGuiApplication::applicationDisplayName();
}

QString MprisRootAdaptor::desktopEntry() const {
    return QGuiApplication::desktopFileName();
}
