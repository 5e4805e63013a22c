/*
 * Mirrors a navigator's stack as child widgets. Each routesChanged signal runs sync, which works
 * out the visible routes, builds, shows, hides or drops widgets to match, and then asks the layout
 * to measure again. Every built widget is tagged with its route id and navigator, so the static
 * lookups can start at a nested child and climb to the page holding it.
 */
#include "platform/router/navigator_view.h"

#include "platform/router/navigator.h"

#include <QResizeEvent>
#include <QSet>

namespace {
const char* const routeIdProperty = "tavelune.routeId";
const char* const navigatorProperty = "tavelune.navigator";
}  // namespace

NavigatorView::NavigatorView(Navigator* navigator, QWidget* parent)
    : QWidget(parent), navigator_(navigator) {
    if (navigator_) connect(navigator_, &Navigator::routesChanged, this, &NavigatorView::sync);
    // The signal reports later changes only; routes already on the stack are picked up here.
    sync();
}

NavigatorView::~NavigatorView() = default;

QWidget* NavigatorView::widgetFor(quint64 routeId) const {
    return widgets_.value(routeId);
}

QWidget* NavigatorView::topWidget() const {
    if (!navigator_ || !navigator_->top()) return nullptr;
    return widgetFor(navigator_->top()->id);
}

void NavigatorView::sync() {
    if (!navigator_) return;
    const int depth = navigator_->depth();
    int firstVisible = 0;
    // With opaque A, opaque B and overlay C, the scan stops at B: firstVisible is 1, so B and C
    // show and A is hidden. With no opaque route it stays 0 and all show.
    for (int i = depth - 1; i >= 0; --i) {
        if (navigator_->routeAt(i)->opaque) {
            firstVisible = i;
            break;
        }
    }
    QSet<quint64> present;
    for (int i = 0; i < depth; ++i) {
        const Route& route = *navigator_->routeAt(i);
        present.insert(route.id);
        const bool visible = i >= firstVisible;
        QPointer<QWidget>& widget = widgets_[route.id];
        if (!visible && !route.maintainState && widget) {
            // Covered and not kept: let it go, with whatever it watches.
            widget->hide();
            widget->deleteLater();
            // Deletion waits for the event loop; clearing now makes a route uncovered before then
            // build a new widget instead of reusing the dying one.
            widget.clear();
        }
        if (visible && !widget && route.build) {
            QWidget* built = route.build();
            // The map entry stays null, so the next sync calls build again.
            if (!built) continue;
            built->setParent(this);
            built->setProperty(routeIdProperty, QVariant::fromValue(route.id));
            built->setProperty(navigatorProperty,
                               QVariant::fromValue(static_cast<QObject*>(navigator_.data())));
            built->setGeometry(rect());
            widget = built;
        }
        if (!widget) continue;
        widget->setVisible(visible);
        // Going from bottom to top, each raise puts a widget above the earlier ones, which gives
        // the stack's order.
        if (visible) widget->raise();
    }
    for (auto it = widgets_.begin(); it != widgets_.end();) {
        if (present.contains(it.key())) {
            ++it;
            continue;
        }
        if (it.value()) {
            it.value()->hide();
            it.value()->deleteLater();
        }
        it = widgets_.erase(it);
    }
    updateGeometry();
}

void NavigatorView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Hidden widgets are resized too, since sync sets the geometry only when it builds one.
    for (const auto& widget : std::as_const(widgets_))
        if (widget) widget->setGeometry(rect());
}

QSize NavigatorView::sizeHint() const {
    QWidget* top = topWidget();
    return top ? top->sizeHint() : QWidget::sizeHint();
}

QSize NavigatorView::minimumSizeHint() const {
    QWidget* top = topWidget();
    return top ? top->minimumSizeHint() : QWidget::minimumSizeHint();
}

// The nearest tagged ancestor wins, so with nested views the inner navigator is found.
Navigator* NavigatorView::navigatorOf(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        const QVariant v = w->property(navigatorProperty);
        if (v.isValid()) return qobject_cast<Navigator*>(v.value<QObject*>());
    }
    return nullptr;
}

quint64 NavigatorView::routeIdOf(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        const QVariant v = w->property(routeIdProperty);
        if (v.isValid()) return v.value<quint64>();
    }
    return 0;
}

bool NavigatorView::addPopGuard(QWidget* page, std::function<bool()> allow) {
    Navigator* navigator = navigatorOf(page);
    const quint64 id = routeIdOf(page);
    // Route id 0 is what routeIdOf returns when no ancestor is tagged.
    if (!navigator || id == 0) return false;
    navigator->addPopGuard(id, page, std::move(allow));
    return true;
}
