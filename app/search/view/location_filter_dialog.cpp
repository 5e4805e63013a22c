/*
 * Wraps the location filter in a padded frame and paints the frame's background itself, since the
 * window is translucent.
 */
#include "search/view/location_filter_dialog.h"

#include "common/util/color/color_scheme.h"
#include "common/view/build_context_x.h"
#include "search/view/location_filter.h"

#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

LocationFilterDialog::LocationFilterDialog(StateScope& scope, ModalMode mode, QWidget* parent)
    : QFrame(parent) {
    setObjectName(u"locationFilterDialog"_s);
    switch (mode) {
        case ModalMode::dialog:
            break;
    }
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    filter_ = new LocationFilter(scope, LocationFilter::defaultWidth, this);
    column->addWidget(filter_);
    // Leaves the area outside the rounded corners see-through; paintEvent fills the rest.
    setAttribute(Qt::WA_TranslucentBackground);
}

void LocationFilterDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(BuildContextX::colorScheme().surface);
    // Half the height is the limit, so the ends are at most half circles: at a height of 74 the
    // radius is 37, and from 100 upwards it is 50.
    const qreal radius = std::min<qreal>(50, height() / 2.0);
    painter.drawRoundedRect(rect(), radius, radius);
}
