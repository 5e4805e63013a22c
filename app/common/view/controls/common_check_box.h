#pragma once

#include <QCheckBox>

#include <functional>

// The two-state check box in both looks (styled by the theme's style sheet). Without
// `onChanged` it is disabled.
class CommonCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit CommonCheckBox(bool value = false, std::function<void(bool)> onChanged = {},
                            QWidget* parent = nullptr);
    void setOnChanged(std::function<void(bool)> onChanged);

private:
    std::function<void(bool)> onChanged_;
};
