/*
 * Supplies the display name and the desktop entry name by which the desktop labels the player and
 * finds its launcher.
 */
#include "plugins/mpris_root_adaptor.h"

#include "tavelune_application.h"

#include <QGuiApplication>

MprisRootAdaptor::MprisRootAdaptor(QObject* parent) : QDBusAbstractAdaptor(parent) {}

QString MprisRootAdaptor::identity() const {
    return QGuiApplication::applicationDisplayName();
}

QString MprisRootAdaptor::desktopEntry() const {
    // The installed desktop entry's name, without ".desktop".
    return TaveluneApplication::identifier();
}
