#pragma once

#include "common/view/palette_change_hook.h"

#include <QLineEdit>

#include <functional>
#include <memory>

class ClockTimer;

// The debounced search field: every edit and every submission restarts one 500 ms wait, and
// `onChanged` gets the latest text only once the wait runs out. Removing the field cancels a
// pending wait. Takes the focus when shown and selects its whole text when clicked.
class SearchInput : public QLineEdit {
    Q_OBJECT
public:
    static constexpr int debounceMs = 500;

    explicit SearchInput(const QString& text = {},
                         std::function<void(const QString&)> onChanged = {},
                         const QString& hintText = {}, QWidget* parent = nullptr);
    ~SearchInput() override;

    void setOnChanged(std::function<void(const QString&)> onChanged) {
        onChanged_ = std::move(onChanged);
    }
    bool isWaiting() const;
    // Keeps the field `height` high with corners of `radius` (at most half the height)
    // through theme changes, in place of the look's own (the seed-colour stadium is 38 high).
    void setBoxShape(int height, int radius);

protected:
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void restart();
    void applyLook();

    std::function<void(const QString&)> onChanged_;
    std::unique_ptr<ClockTimer> timer_;
    bool focusedOnce_ = false;
    int boxHeight_ = 0;
    int boxRadius_ = 0;
    PaletteChangeHook paletteHook_{this, [this] { applyLook(); }};
};
