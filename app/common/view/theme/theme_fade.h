#pragma once

#include "platform/clock.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class ThemeController;

// Re-themes a window with a linear cross-fade: before the controller switches the theme, a
// picture of the window in its old look is laid over it, and once the new look is in place it
// fades out over a picture of that. Only pictures are painted during the fade, so a frame does
// not cost more on a larger page. A change during a fade lets that fade run on into the latest
// look; a window that is not shown gets no fade.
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
