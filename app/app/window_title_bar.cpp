/*
 * Draws the window's title bar and turns its buttons, mouse gestures and context menu into window
 * actions. Minimising, maximising, restoring and dragging go through act, which looks the plugin
 * up afresh each time, does nothing without one and logs what the action throws. Closing takes
 * another way, as a close request to the top-level widget.
 */
#include "app/window_title_bar.h"

#include "common/view/widget_x.h"
#include "platform/logger.h"
#include "platform/plugins/platform_plugins.h"
#include "platform/plugins/window_manager_plugin.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {
// Asks has before get, and gives null when no plugin is registered, which act takes as nothing to
// do.
std::shared_ptr<WindowManagerPlugin> windowManager() {
    auto& plugins = PlatformPlugins::instance();
    return plugins.has<WindowManagerPlugin>() ? plugins.get<WindowManagerPlugin>() : nullptr;
}

void act(const std::function<void(WindowManagerPlugin&)>& action) {
    auto window = windowManager();
    if (!window) return;
    try {
        action(*window);
    } catch (...) {
        Logger::e(std::current_exception(), u"WindowTitleBar"_s);
    }
}
}  // namespace

WindowTitleBar::WindowTitleBar(QWidget* parent) : QWidget(parent) {
    setObjectName(u"windowTitleBar"_s);
    setFixedHeight(36);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 0, 4, 0);
    // The stretch takes the free width, so the buttons added after it sit at the end of the bar.
    layout->addStretch();
    const auto button = [this, layout](const QString& name, const QString& text, auto onClick) {
        auto* b = new QToolButton(this);
        b->setObjectName(name);
        b->setText(text);
        b->setAutoRaise(true);
        // A click on a button leaves the keyboard focus where it was.
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QToolButton::clicked, this, onClick);
        layout->addWidget(b);
    };
    button(u"minimizeButton"_s, u"\u2013"_s,
           [] { act([](WindowManagerPlugin& w) { w.minimize(); }); });
    button(u"maximizeButton"_s, u"\u25a1"_s, [this] { toggleMaximized(); });
    button(u"closeButton"_s, u"\u2715"_s, [this] { closeWindow(); });
}

void WindowTitleBar::toggleMaximized() {
    // The state is read at the click, so the toggle stays right when the window was maximised by
    // other means.
    act([](WindowManagerPlugin& w) { w.isMaximized() ? w.unmaximize() : w.maximize(); });
}

void WindowTitleBar::closeWindow() {
    // A close request, which the shutdown sequence intercepts.
    if (QWidget* top = window()) top->close();
}

void WindowTitleBar::mousePressEvent(QMouseEvent* event) {
    // A double click starts with a press as well, so startDragging is called before
    // toggleMaximized.
    if (event->button() == Qt::LeftButton) act([](WindowManagerPlugin& w) { w.startDragging(); });
    QWidget::mousePressEvent(event);
}

void WindowTitleBar::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) toggleMaximized();
    QWidget::mouseDoubleClickEvent(event);
}

void WindowTitleBar::contextMenuEvent(QContextMenuEvent* event) {
    // The window menu.
    QMenu menu(this);
    menu.addAction(u"\u2013"_s, this, [] { act([](WindowManagerPlugin& w) { w.minimize(); }); });
    menu.addAction(u"\u25a1"_s, this, [this] { toggleMaximized(); });
    menu.addAction(u"\u2715"_s, this, [this] { closeWindow(); });
    // A rectangle of 1 by 1 at the pointer serves as the anchor; the lambda holds its own copy.
    const QRect at(event->globalPos(), QSize(1, 1));
    WidgetX::keepPopupInWindow(&menu, this, [at] { return at; });
    // exec blocks in its own event loop until the menu closes, so the menu can live on the stack.
    menu.exec(event->globalPos());
}
