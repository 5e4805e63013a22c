/*
 * Samples the platform's window colour once and gives every SystemAppearance that same answer.
 */
#include "common/view/theme/system_appearance.h"

#include <QGuiApplication>
#include <QPalette>

namespace {
// The platform's palette before the application replaces it.
bool platformPaletteIsDark() {
    // Fixed by the first call, so that call must precede the application's own setPalette.
    static const bool dark = [] {
        if (!qGuiApp) return false;
        const QColor window = QGuiApplication::palette().color(QPalette::Window);
        return window.lightnessF() < 0.5;
    }();
    return dark;
}
}  // namespace

SystemAppearance::SystemAppearance(QObject* parent)
    : QObject(parent), paletteDark_(platformPaletteIsDark()) {}
