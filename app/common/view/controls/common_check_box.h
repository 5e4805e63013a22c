#pragma once

#include <QCheckBox>

#include <functional>

// The two-state check box in both looks: a rounded box (radius 3 in the seed-colour look, 4
// in the desktop look) filled with the primary colour and a check mark when checked. Without
// `onChanged` it is disabled.
class CommonCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit CommonCheckBox(bool value = false, std::function<void(bool)> onChanged = {},
                            QWidget* parent = nullptr);
    void setOnChanged(std::function<void(bool)> onChanged);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }

private:
    std::function<void(bool)> onChanged_;
};
