#pragma once

#include <QWidget>

// A horizontal divider in the theme's colour with 10 above it and `bottom` below it.
class SpacedDivider : public QWidget {
    Q_OBJECT
public:
    explicit SpacedDivider(int bottom = 0, QWidget* parent = nullptr);
};
