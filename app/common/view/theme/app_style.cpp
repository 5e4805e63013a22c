/*
 * Wraps Fusion and overrides a few answers, passing everything else to the base style. Qt calls
 * these methods itself while it measures, paints and prepares widgets.
 */
#include "common/view/theme/app_style.h"

#include <QAbstractItemView>
#include <QStyleFactory>

using namespace Qt::StringLiterals;

// QProxyStyle takes ownership of the Fusion style created here.
AppStyle::AppStyle() : QProxyStyle(QStyleFactory::create(u"Fusion"_s)) {}

int AppStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                          const QWidget* widget) const {
    switch (metric) {
        case PM_SmallIconSize:
        case PM_ButtonIconSize:
        case PM_ToolBarIconSize:
        case PM_TabBarIconSize:
        case PM_ListViewIconSize:
            return 20;
        default:
            return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

void AppStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                             QPainter* painter, const QWidget* widget) const {
    // Returning without painting removes the focus rectangle for every widget that draws it
    // through this primitive.
    if (element == PE_FrameFocusRect) return;
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

int AppStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                        QStyleHintReturn* returnData) const {
    // A duration of 0 makes style-driven widget animations jump straight to their end.
    if (hint == SH_Widget_Animation_Duration) return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

void AppStyle::polish(QWidget* widget) {
    // The base runs first, so that its own preparation cannot undo the viewport setting below.
    QProxyStyle::polish(widget);
    // A pop-up list (a completer's) is a window of its own and keeps its ground.
    if (auto* view = qobject_cast<QAbstractItemView*>(widget); view && !view->isWindow())
        view->viewport()->setAutoFillBackground(false);
}
