#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

// Shows which control has the keyboard focus. The style sheet draws the buttons, chips,
// sliders and tiles without the style's focus frame, so after Tab or Backtab nothing showed
// where the focus went: this draws a ring in the theme's primary colour around the control
// the keyboard moved to, in every window, and hides it when the focus goes by mouse or
// leaves. Text fields show their focus themselves and get no ring.
class FocusRing : public QObject {
    Q_OBJECT
public:
    // Watches the whole application while it lives.
    explicit FocusRing(QObject* parent = nullptr);
    ~FocusRing() override;

    // The control the ring is around, or null when none is shown.
    QWidget* target() const;
    // The ring itself (for tests and pictures), or null before the first.
    QWidget* ring() const { return ring_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showAround(QWidget* target);
    void hide();
    void place();

    QPointer<QWidget> target_;
    QPointer<QWidget> ring_;
    // Between the press and the release of Tab or Backtab.
    bool tabKeyDown_ = false;
};
