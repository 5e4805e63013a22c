#pragma once

#include <QFrame>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class ClockTimer;
class QPushButton;
class QToolButton;

// A toast's action: a label and what pressing it does (the toast closes first).
struct ToastAction {
    QString label;
    std::function<void()> onPressed;
};

// One floating toast at the bottom of a window. It closes after its duration, its action or
// its close control; while the pointer rests on it, its time stands still.
class Toast : public QFrame {
    Q_OBJECT
public:
    Toast(QWidget* content, std::optional<ToastAction> action, std::chrono::milliseconds duration,
          bool showCloseIcon, QWidget* parent);
    ~Toast() override;

    void dismiss();
    bool actionBelowContent() const { return actionBelow_; }
    QPushButton* actionButton() const { return actionButton_; }
    QToolButton* closeButton() const { return closeButton_; }
    QWidget* content() const { return content_; }

    // Lays the toast out for a window width: floating, at most 600 wide, above the window's
    // bottom inset.
    void place(const QSize& windowSize);
    // The height of what runs along the bottom of a window (the player bar), kept free.
    static void setBottomInset(QWidget* window, int inset);
    static int bottomInset(QWidget* window);

Q_SIGNALS:
    void dismissed();

protected:
    bool event(QEvent* event) override;

private:
    void armTimer();

    QWidget* content_;
    std::optional<ToastAction> action_;
    QPushButton* actionButton_ = nullptr;
    QToolButton* closeButton_ = nullptr;
    bool actionBelow_ = false;
    bool dismissed_ = false;
    std::unique_ptr<ClockTimer> timer_;
    std::chrono::milliseconds remaining_{0};
    std::chrono::milliseconds deadline_{0};
};
