#include "common/view/controls/common_check_box.h"

CommonCheckBox::CommonCheckBox(bool value, std::function<void(bool)> onChanged, QWidget* parent)
    : QCheckBox(parent) {
    setTristate(false);
    setChecked(value);
    connect(this, &QCheckBox::toggled, this, [this](bool on) {
        if (onChanged_) onChanged_(on);
    });
    setOnChanged(std::move(onChanged));
}

void CommonCheckBox::setOnChanged(std::function<void(bool)> onChanged) {
    onChanged_ = std::move(onChanged);
    setEnabled(static_cast<bool>(onChanged_));
}
