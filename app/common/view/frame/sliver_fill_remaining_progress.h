#pragma once

#include <QWidget>

// A centred progress indicator filling the space it gets.
class SliverFillRemainingProgress : public QWidget {
    Q_OBJECT
public:
    explicit SliverFillRemainingProgress(QWidget* parent = nullptr);
};
