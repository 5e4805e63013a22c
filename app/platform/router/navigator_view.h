#pragma once

#include <QHash>
#include <QPointer>
#include <QWidget>

#include "platform/router/navigator.h"

// Shows a navigator: the topmost opaque route and any overlays above it, each at full size,
// without transitions. Widgets of routed pages stay alive (hidden) while covered; a route
// that does not maintain its state loses its widget while covered and is rebuilt when it is
// uncovered. A new view over the same navigator builds the widgets anew.
class NavigatorView : public QWidget {
    Q_OBJECT

public:
    explicit NavigatorView(Navigator* navigator, QWidget* parent = nullptr);
    ~NavigatorView() override;

    Navigator* navigator() const { return navigator_; }
    // The widget of a route, or null while it has none.
    QWidget* widgetFor(quint64 routeId) const;
    // The widget of the top route.
    QWidget* topWidget() const;

    // The navigator and route that hold `widget` (or one of its ancestors); null and 0
    // outside any navigator view.
    static Navigator* navigatorOf(const QWidget* widget);
    static quint64 routeIdOf(const QWidget* widget);
    // Adds a pop guard to the route that holds `page`, for as long as `page` lives.
    // False when `page` is not inside a navigator view.
    static bool addPopGuard(QWidget* page, std::function<bool()> allow);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void sync();

    QPointer<Navigator> navigator_;
    QHash<quint64, QPointer<QWidget>> widgets_;
};
