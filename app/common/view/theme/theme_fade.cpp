#include "common/view/theme/theme_fade.h"

#include "common/view/theme/theme_controller.h"

#include <QEvent>
#include <QPainter>
#include <QPixmap>
#include <QResizeEvent>
#include <QWidget>

#include <algorithm>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

constexpr Millis kThemeFadeFrame{16};

// The old look of the window, painted at the fade's opacity; clicks go through to the window.
class ThemeFadePicture : public QWidget {
public:
    ThemeFadePicture(QPixmap picture, std::function<double()> opacity, QWidget* window)
        : QWidget(window), picture_(std::move(picture)), opacity_(std::move(opacity)) {
        setObjectName(u"themeFadeOverlay"_s);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setOpacity(opacity_());
        painter.drawPixmap(rect(), picture_);
    }

private:
    QPixmap picture_;
    std::function<double()> opacity_;
};

}  // namespace

ThemeFade::ThemeFade(ThemeController& controller, QWidget* anchor)
    : QObject(anchor), anchor_(anchor) {
    // Direct: the picture must be taken while the old theme is still the current one.
    connect(&controller, &ThemeController::themeAboutToChange, this, &ThemeFade::start,
            Qt::DirectConnection);
    // Timed from when the new look is in place: restyling a large window takes a while.
    connect(&controller, &ThemeController::themeChanged, this, &ThemeFade::run,
            Qt::DirectConnection);
}

ThemeFade::~ThemeFade() {
    delete overlay_.data();
}

void ThemeFade::start() {
    if (overlay_) return;
    QWidget* window = anchor_->window();
    if (!window->isVisible() || window->isMinimized()) return;
    overlay_ = new ThemeFadePicture(
        window->grab(), [this] { return opacity(); }, window);
    overlay_->setGeometry(window->rect());
    overlay_->raise();
    overlay_->show();
    window->installEventFilter(this);
    startedAt_.reset();
}

void ThemeFade::run() {
    if (!overlay_ || startedAt_) return;
    Clock& clock = Clock::instance();
    startedAt_ = clock.now();
    frames_ = clock.createTimer();
    frames_->start(
        kThemeFadeFrame,
        [this] {
            if (overlay_) overlay_->update();
        },
        true);
    end_ = clock.singleShot(duration, [this] { finish(); });
}

void ThemeFade::finish() {
    if (QWidget* overlay = overlay_.data()) {
        overlay_ = nullptr;
        if (QWidget* window = overlay->parentWidget()) window->removeEventFilter(this);
        delete overlay;
    }
    // Stopped, not destroyed: this may run inside one of their callbacks.
    if (frames_) frames_->stop();
    if (end_) end_->stop();
}

double ThemeFade::opacity() const {
    if (!startedAt_) return 1.0;
    const auto elapsed = Clock::instance().now() - *startedAt_;
    return std::clamp(1.0 - double(elapsed.count()) / double(duration.count()), 0.0, 1.0);
}

bool ThemeFade::eventFilter(QObject* watched, QEvent* event) {
    // The picture no longer fits a resized window.
    if (overlay_ && watched == overlay_->parentWidget() && event->type() == QEvent::Resize &&
        static_cast<QResizeEvent*>(event)->size() != overlay_->size())
        finish();
    return QObject::eventFilter(watched, event);
}
