#pragma once

#include <QColor>
#include <QWidget>

// A placeholder that shimmers between two colours while a picture or text is missing. All
// shimmers share one animation clock.
class Shimmer : public QWidget {
    Q_OBJECT
public:
    Shimmer(QColor base, QColor highlight, double radius = 0, QWidget* parent = nullptr);
    const QColor& base() const { return base_; }
    const QColor& highlight() const { return highlight_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QColor base_, highlight_;
    double radius_;
};
