#pragma once

#include "common/view/palette_change_hook.h"

#include <QPointer>
#include <QWidget>

#include <functional>

#include <qcoro/qcorotask.h>

class QAbstractButton;
class QLabel;
class QToolButton;
class Progress;
class StateScope;

// How a settings button looks: an icon, a filled button, or the side panel's entry.
enum class SettingsButtonMode { icon, important, tile };

// Opens the settings page at a section. In the side panel it is the settings entry, which
// keeps the section last chosen.
class SettingsButton : public QWidget {
    Q_OBJECT
public:
    static constexpr int delayMs = 300;

    SettingsButton(StateScope& scope, SettingsButtonMode mode, int scrollIndex,
                   QWidget* parent = nullptr);

    SettingsButtonMode mode() const { return mode_; }
    // The button pressed (null in tile mode).
    QAbstractButton* button() const { return button_; }

    // Leaves full-window mode, waits 300 ms, sets the section and opens the settings page.
    static QCoro::Task<void> open(StateScope& scope, int scrollIndex);

private:
    SettingsButtonMode mode_;
    QAbstractButton* button_ = nullptr;
};

// The side-panel entry's trailing indicator of the release check: a ring while it runs, a
// warning that checks again on failure, a green update icon that opens the release page.
class UpdateButton : public QWidget {
    Q_OBJECT
public:
    enum class Shown { nothing, loading, failed, update };

    explicit UpdateButton(StateScope& scope, QWidget* parent = nullptr);
    Shown shown() const { return shown_; }
    QToolButton* button() const { return button_; }

private:
    void refresh();

    StateScope& scope_;
    Shown shown_ = Shown::nothing;
    Progress* ring_ = nullptr;
    QToolButton* button_ = nullptr;
};

// The settings entry at the foot of the side panel: selected while the settings page shows.
// A click runs `beforeOpen` (the shell closes its drawer) and opens the page.
class SettingsTile : public QWidget {
    Q_OBJECT
public:
    explicit SettingsTile(StateScope& scope, std::function<void()> beforeOpen = {},
                          QWidget* parent = nullptr);

    bool isSelected() const { return selected_; }
    UpdateButton* updateButton() const { return update_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void applyLook();

    StateScope& scope_;
    std::function<void()> beforeOpen_;
    QLabel* icon_ = nullptr;
    QLabel* title_ = nullptr;
    UpdateButton* update_ = nullptr;
    bool selected_ = false;
    PaletteChangeHook paletteHook_{this, [this] { applyLook(); }};
};
