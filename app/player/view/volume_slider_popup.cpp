/*
 * Shows the volume as a speaker glyph and opens a menu that holds the slider. Volume changes
 * arrive through the watch, are kept in volume_ and drawn by refresh(), which the palette hook
 * calls as well, so a new theme or language redraws from the same stored volume. As the menu is
 * shown, the event filter moves it to the place menuPosition() works out.
 */
#include "player/view/volume_slider_popup.h"

#include "common/view/icons/iconz.h"
#include "common/view/theme/color_x.h"
#include "common/view/theme/theme_controller.h"
#include "l10n/app_localizations.h"
#include "platform/state/state_scope.h"
#include "player/manager/volume_manager.h"
#include "player/view/volume_slider.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QWidgetAction>

using namespace Qt::StringLiterals;

IconData VolumeSliderPopup::glyphFor(std::optional<double> volume) {
    // Each bound belongs to the quieter glyph: 20 is low, 20.5 is medium.
    if (!volume) return Iconz::speakerHighFilled();
    if (*volume <= 0) return Iconz::speakerMutedFilled();
    if (*volume <= 20) return Iconz::speakerLowFilled();
    if (*volume <= 50) return Iconz::speakerMediumFilled();
    return Iconz::speakerHighFilled();
}

VolumeSliderPopup::VolumeSliderPopup(StateScope& scope, std::optional<QColor> color,
                                     QWidget* parent)
    : QToolButton(parent), color_(color), menu_(new QMenu(this)) {
    setAutoRaise(true);
    setIconSize(QSize(20, 20));
    setPopupMode(QToolButton::InstantPopup);
    setStyleSheet(
        u"QToolButton { padding: 0px; } QToolButton::menu-indicator { image: none; width: 0px; }"_s);
    auto* holder = new QWidget(menu_);
    auto* layout = new QHBoxLayout(holder);
    layout->setContentsMargins(8, 8, 8, 8);
    slider_ = new VolumeSlider(scope, holder);
    layout->addWidget(slider_);
    // A menu takes actions, not plain widgets, so the holder goes in through a widget action,
    // which becomes its owner.
    auto* item = new QWidgetAction(menu_);
    item->setDefaultWidget(holder);
    menu_->addAction(item);
    setMenu(menu_);
    // The button places the menu by the screen, which lets it open below the bottom bar,
    // outside the window: it is moved inside before it appears.
    menu_->installEventFilter(this);
    volume_ = scope
                  .watch(volumeManagerProvider, this,
                         [this](const std::optional<double>& volume) {
                             volume_ = volume;
                             refresh();
                         })
                  .state();
    refresh();
}

void VolumeSliderPopup::refresh() {
    const ThemeData& theme = ThemeController::current();
    glyph_ = glyphFor(volume_);
    // A colour given to the constructor wins over the theme's, also after a theme change.
    setIcon(Iconz::icon(glyph_, color_.value_or(theme.colorScheme.onSurface)));
    setToolTip(AppLocalizations::of().volume());
    if (!theme.isDark()) {
        menu_->setStyleSheet(u"QMenu { background: %1; }"_s.arg(
            ColorX::css(ColorX::scale(theme.colorScheme.surface, -0.04))));
    } else {
        // Drops the background set earlier under a light theme.
        menu_->setStyleSheet(QString());
    }
}

QPoint VolumeSliderPopup::menuPosition(const QRect& button, const QSize& menu,
                                       const QRect& window) {
    // In a window from 0 to 800, a 50 wide menu for a 30 wide button at 770 would be centred at
    // 760 and is moved to 750. The outer max lets the left edge win when the menu is wider than
    // the window.
    const int x =
        std::max(window.left(), std::min(button.left() + (button.width() - menu.width()) / 2,
                                         window.left() + window.width() - menu.width()));
    const int above = button.top() - menu.height();
    const int below = button.top() + button.height();
    int y = above;
    if (above < window.top()) {
        const int lowest = window.top() + window.height() - menu.height();
        // There is no room above here, so if the menu doesn't fit below either, it starts at the
        // window's top.
        y = below <= lowest ? below : std::max(window.top(), std::min(above, lowest));
    }
    return {x, y};
}

bool VolumeSliderPopup::eventFilter(QObject* watched, QEvent* event) {
    // Qt has sized and placed the menu before this event, so its size can be used and this move
    // has the last word.
    if (watched == menu_ && event->type() == QEvent::Show) {
        const QWidget* frame = window();
        menu_->move(menuPosition(QRect(mapToGlobal(QPoint()), size()), menu_->size(),
                                 QRect(frame->mapToGlobal(QPoint()), frame->size())));
    }
    return QToolButton::eventFilter(watched, event);
}
