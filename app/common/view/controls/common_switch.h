#pragma once

#include "common/view/hover_tracker.h"
#include "common/view/palette_change_hook.h"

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

private:
    std::function<void(bool)> onChanged_;
    HoverTracker hover_{this};
    PaletteChangeHook paletteHook_{this, [this] {
                                       updateGeometry();
                                       update();
                                   }};
};
