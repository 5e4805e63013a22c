#pragma once

#include <QWidget>

// A horizontal divider in the theme's colour with 10 above it and `bottom` below it.
class SpacedDivider : public QWidget {
    Q_OBJECT
public:
    explicit SpacedDivider(int bottom = 0, QWidget* parent = nullptr);
};

// A centred progress indicator filling the space it gets.
class FillRemainingProgress : public QWidget {
    Q_OBJECT
public:
    explicit FillRemainingProgress(QWidget* parent = nullptr);
};
