/*
 * Reports the usable area of each screen and the scale of the primary one.
 */
#include "plugins/qt_screen_info.h"

#include <QGuiApplication>
#include <QScreen>

QList<QRect> QtScreenInfo::availableGeometries() const {
    QList<QRect> result;
    QScreen* primary = QGuiApplication::primaryScreen();
    if (primary) result << primary->availableGeometry();
    // The primary screen is already first in the list, so it is skipped here.
    for (QScreen* screen : QGuiApplication::screens())
        if (screen != primary) result << screen->availableGeometry();
    return result;
}

double QtScreenInfo::devicePixelRatio() const {
    QScreen* primary = QGuiApplication::primaryScreen();
    return primary ? primary->devicePixelRatio() : 1.0;
}
