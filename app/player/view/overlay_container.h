#pragma once

#include <QWidget>

// A control over the video: its child on a round dark backing (black at 54 %), padding 5.
class OverlayContainer : public QWidget {
    Q_OBJECT
public:
    explicit OverlayContainer(QWidget* child, QWidget* parent = nullptr);

    QWidget* child() const { return child_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* child_;
};
