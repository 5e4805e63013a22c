#pragma once

#include <QAbstractButton>

#include <functional>

// The on/off switch in both looks: the seed-colour family's track and thumb colours by state
// set, or the desktop look's rounded switch in the primary colour. Without `onChanged` it is
// disabled.
class CommonSwitch : public QAbstractButton {
    Q_OBJECT
public:
    explicit CommonSwitch(bool value = false, std::function<void(bool)> onChanged = {},
                          QWidget* parent = nullptr);

    void setValue(bool value) { setChecked(value); }
    void setOnChanged(std::function<void(bool)> onChanged);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    std::function<void(bool)> onChanged_;
    bool hovered_ = false;
};
