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

// The window's two looks, the old one over the new at the fade's opacity. Opaque: a frame
// paints two pictures, not the window's widgets beneath (a whole window each frame, which on a
// large page took longer than a frame). Clicks go through to the window.
class ThemeFadePicture : public QWidget {
public:
    ThemeFadePicture(QPixmap picture, std::function<double()> opacity, QWidget* window)
        : QWidget(window), old_(std::move(picture)), opacity_(std::move(opacity)) {
        setObjectName(u"themeFadeOverlay"_s);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFocusPolicy(Qt::NoFocus);
    }

    // The window as it now looks, without this picture.
    void takeNewLook() {
        // Not opaque meanwhile, or the grab would leave out everything beneath it.
        grabbing_ = true;
        setAttribute(Qt::WA_OpaquePaintEvent, false);
        new_ = parentWidget()->grab();
        setAttribute(Qt::WA_OpaquePaintEvent);
        grabbing_ = false;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        // Left out of the window's own picture: the window shows through.
        if (grabbing_) return;
        QPainter painter(this);
        if (new_.isNull()) {
            painter.drawPixmap(rect(), old_);
            return;
        }
        painter.drawPixmap(rect(), new_);
        painter.setOpacity(opacity_());
        painter.drawPixmap(rect(), old_);
    }

private:
    QPixmap old_;
    QPixmap new_;
    std::function<double()> opacity_;
    bool grabbing_ = false;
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
    if (!overlay_) return;
    // A change during the fade: the old look fades into the latest one.
    static_cast<ThemeFadePicture*>(overlay_.data())->takeNewLook();
    if (startedAt_) return;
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
