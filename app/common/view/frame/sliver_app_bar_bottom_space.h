#pragma once

#include <QWidget>

// An empty band 10 high, placed under bars.
class SliverAppBarBottomSpace : public QWidget {
    Q_OBJECT
public:
    explicit SliverAppBarBottomSpace(QWidget* parent = nullptr);
};
