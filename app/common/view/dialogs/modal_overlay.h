#pragma once

#include <QPointer>
#include <QWidget>

#include <any>
#include <functional>
#include <optional>

// A modal route drawn inside the window: a dimming barrier over the whole window with one
// card on it, centred (dialog) or at the bottom (bottom sheet). A tap on the barrier or Escape
// dismisses it when it is dismissible. Closing delivers a value once (none when dismissed)
// and deletes the overlay later; closing again does nothing.
class ModalOverlay : public QWidget {
    Q_OBJECT
public:
    enum class Placement { center, bottomSheet };

    // Opens `card` (taking ownership) over the window of `context`.
    static ModalOverlay* open(QWidget* context, QWidget* card, bool barrierDismissible,
                              Placement placement = Placement::center);
    // The overlay that holds `widget`, if any.
    static ModalOverlay* of(const QWidget* widget);
    // Every open overlay of a window, bottom to top.
    static QList<ModalOverlay*> openOverlays(const QWidget* window);

    void close(std::optional<std::any> value = std::nullopt);
    bool isClosed() const { return closed_; }
    bool barrierDismissible() const { return barrierDismissible_; }
    QWidget* card() const { return card_; }
    // A tap on the barrier, as the user would do it.
    void tapBarrier();

    void setOnClosed(std::function<void(std::optional<std::any>)> callback) {
        onClosed_ = std::move(callback);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    ModalOverlay(QWidget* window, QWidget* card, bool barrierDismissible, Placement placement);
    void relayout();

    QPointer<QWidget> card_;
    bool barrierDismissible_;
    Placement placement_;
    bool closed_ = false;
    std::function<void(std::optional<std::any>)> onClosed_;
};
