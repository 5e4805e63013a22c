#pragma once

#include <QWidget>

// The default fall-back of a network picture: the missing-image icon in the hint colour.
class MissingImageIcon : public QWidget {
    Q_OBJECT
public:
    explicit MissingImageIcon(int iconSize, QWidget* parent = nullptr);
    int iconSize() const { return iconSize_; }
    QSize sizeHint() const override { return {iconSize_, iconSize_}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int iconSize_;
};
