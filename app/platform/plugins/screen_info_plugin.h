#pragma once

#include <QList>
#include <QRect>

// The screens and the part of each that windows may use.
class ScreenInfoPlugin {
public:
    virtual ~ScreenInfoPlugin() = default;
    // The available geometry of every screen, the primary one first; empty without screens.
    virtual QList<QRect> availableGeometries() const = 0;
    virtual double devicePixelRatio() const = 0;
};
