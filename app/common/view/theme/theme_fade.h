#pragma once

#include "platform/clock.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class ThemeController;

// Re-themes a window with a linear cross-fade: before the controller switches the theme, a
// picture of the window in its old look is laid over it and fades out. Only a picture moves,
// so the cost does not grow with the window's content. A change during a fade lets that fade
// run on; a window that is not shown gets no fade.
class ThemeFade : public QObject {
    Q_OBJECT
public:
    static constexpr Millis duration{200};

    // Fades the window that holds `anchor`; lives as long as `anchor`.
    ThemeFade(ThemeController& controller, QWidget* anchor);
    ~ThemeFade() override;

    // The picture over the window while a fade runs, else null.
    QWidget* overlay() const { return overlay_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void start();
    void run();
    void finish();
    double opacity() const;

    QWidget* anchor_;
    QPointer<QWidget> overlay_;
    std::optional<Millis> startedAt_;
    std::unique_ptr<ClockTimer> frames_;
    std::unique_ptr<ClockTimer> end_;
};
