/*
 * Offers a fixed list of rates in a popup menu and shows the current one by glyph, tooltip and
 * check mark. A choice only asks the rate manager for the new rate; glyph and tooltip follow once
 * the manager reports it, when refresh() derives them from rate_.
 */
#include "player/view/playback_rate_button.h"

#include "common/view/icons/iconz.h"
#include "common/view/theme/theme_controller.h"
#include "common/view/widget_x.h"
#include "platform/async.h"
#include "platform/state/state_scope.h"
#include "player/manager/rate_manager.h"

#include <QActionGroup>
#include <QMenu>

using namespace Qt::StringLiterals;

const QList<double>& PlaybackRateButton::rates() {
    static const QList<double> all{0.75, 1.0, 1.25, 1.5, 1.75, 2.0};
    return all;
}

QString PlaybackRateButton::rateLabel(double rate) {
    QString text = QString::number(rate, 'g', 6);
    // The 'g' format drops trailing zeros, so 2.0 arrives as "2" and gets its ".0" back, while
    // 1.25 already has a point and stays as it is.
    if (!text.contains(u'.')) text += u".0"_s;
    return u"x"_s + text;
}

PlaybackRateButton::PlaybackRateButton(StateScope& scope, std::optional<QColor> color,
                                       QWidget* parent)
    : QToolButton(parent), color_(color), menu_(new QMenu(this)), group_(new QActionGroup(this)) {
    setAutoRaise(true);
    setIconSize(QSize(20, 20));
    setPopupMode(QToolButton::InstantPopup);
    setStyleSheet(u"QToolButton::menu-indicator { image: none; width: 0px; }"_s);
    menu_->setStyleSheet(u"QMenu::item { min-height: 48px; padding: 0px 16px; }"_s);
    group_->setExclusive(true);
    for (double rate : rates()) {
        QAction* action = menu_->addAction(rateLabel(rate));
        action->setCheckable(true);
        // The rate travels with its action so that refresh() can find the one to check by value,
        // without relying on the order of the menu.
        action->setData(rate);
        group_->addAction(action);
        connect(action, &QAction::triggered, this, [&scope, rate] {
            detachLogged(scope.read(rateManagerProvider).setRate(rate), u"PlaybackRateButton"_s);
        });
    }
    setMenu(menu_);
    WidgetX::keepPopupInWindow(menu_, this);
    rate_ = scope
                .watch(rateManagerProvider, this,
                       [this](double rate) {
                           rate_ = rate;
                           refresh();
                       })
                .state();
    refresh();
}

QColor PlaybackRateButton::iconColor() const {
    if (color_) return *color_;
    const auto& scheme = ThemeController::current().colorScheme;
    // Without a fixed colour, the primary colour signals a rate other than normal: 1.0 is drawn in
    // onSurface, 1.25 in primary.
    return rate_ == 1.0 ? scheme.onSurface : scheme.primary;
}

void PlaybackRateButton::refresh() {
    // Comparing doubles with == works for the menu's rates because multiples of a quarter are
    // exact in binary. A rate such as 1.1 would not be.
    glyph_ = rate_ == 2.0   ? Iconz::levelHigh()
             : rate_ == 1.5 ? Iconz::levelMiddle()
                            : Iconz::levelLow();
    setIcon(Iconz::icon(glyph_, iconColor()));
    setToolTip(rateLabel(rate_));
    for (QAction* action : group_->actions())
        action->setChecked(action->data().toDouble() == rate_);
}
