/*
 * Holds the ways into the settings page and the indicator of the release check. A plain button
 * goes through the static open(), which waits and sets the scroll index before it pushes the page,
 * while the side-panel tile pushes the page at once and leaves the index alone. Both the tile and
 * the indicator watch a manager, copy what they need from its state into a member (selected_,
 * shown_) and draw from that member.
 */
#include "settings/view/settings_button.h"

#include "common/navigation/page_ids.h"
#include "common/navigation/routing_manager.h"
#include "common/navigation/shell_pages.h"
#include "common/view/controls/progress.h"
#include "common/view/icons/iconz.h"
#include "common/view/theme/theme_controller.h"
#include "common/view/widget_x.h"
#include "l10n/app_localizations.h"
#include "platform/async.h"
#include "platform/clock.h"
#include "platform/state/state_scope.h"
#include "settings/data/project_info.h"
#include "settings/manager/latest_release_manager.h"
#include "settings/manager/settings_scroll_index.h"
#include "settings/view/https_link.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {
const QString kSettingsButtonTag = u"SettingsButton"_s;
}  // namespace

SettingsButton::SettingsButton(StateScope& scope, SettingsButtonMode mode, int scrollIndex,
                               QWidget* parent)
    : QWidget(parent), mode_(mode) {
    setObjectName(u"settingsButton"_s);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    const auto& l10n = AppLocalizations::of();
    if (mode == SettingsButtonMode::tile) {
        // The tile brings its own click handling, so button_ stays null and scrollIndex goes
        // unused in this mode.
        row->addWidget(new SettingsTile(scope, {}, this));
        return;
    }
    if (mode == SettingsButtonMode::icon) {
        auto* icon = new QToolButton(this);
        icon->setIcon(Iconz::icon(Iconz::settings()));
        icon->setToolTip(l10n.settings());
        button_ = icon;
    } else {
        auto* filled = new QPushButton(l10n.settings(), this);
        filled->setProperty("variant", u"filled"_s);
        button_ = filled;
    }
    button_->setObjectName(u"settingsButtonButton"_s);
    row->addWidget(button_);
    // Captures the scope and the index but not the button: open() is static, so it can run on
    // after the button is deleted during the wait. The scope is held by address and must outlive
    // the click.
    connect(button_, &QAbstractButton::clicked, this, [scope = &scope, scrollIndex] {
        detachLogged(open(*scope, scrollIndex), kSettingsButtonTag);
    });
}

QCoro::Task<void> SettingsButton::open(StateScope& scope, int scrollIndex) {
    // Two things can be absent: the ShellPages service itself and its leaveFullWindowMode
    // callback. Either way the page is still opened.
    if (ShellPages* pages = ShellPages::find(scope.services()); pages && pages->leaveFullWindowMode)
        pages->leaveFullWindowMode();
    // Lets the full-window player go before the page is pushed.
    auto waiting = Clock::instance().sleep(Millis(delayMs));
    co_await std::move(waiting);
    // The application may have closed its scope meanwhile.
    if (!StateScope::hasRoot()) co_return;
    // Set before the push, because a settings page shown for the first time reads this index to
    // decide where to scroll.
    scope.read(settingsScrollIndexProvider).set(scrollIndex);
    scope.read(routingManagerProvider).push(PageIds::settings);
}

UpdateButton::UpdateButton(StateScope& scope, QWidget* parent) : QWidget(parent), scope_(scope) {
    setObjectName(u"updateButton"_s);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    ring_ = new Progress(this);
    ring_->setFixedSize(22, 22);  // 21.6 rounded to whole pixels
    ring_->setStrokeWidth(3);
    row->addWidget(ring_);
    button_ = new QToolButton(this);
    button_->setObjectName(u"updateButtonButton"_s);
    button_->setAutoRaise(true);
    row->addWidget(button_);
    connect(button_, &QToolButton::clicked, this, [this] {
        auto& manager = scope_.read(latestReleaseManagerProvider);
        // A click acts on what is shown: a failed check runs again, an available update opens its
        // release page. In the other two states the button is hidden.
        if (shown_ == Shown::failed) {
            detachLogged(manager.refresh(), kSettingsButtonTag);
        } else if (shown_ == Shown::update) {
            // The state is read afresh at the click, and without a value or a tag name nothing is
            // opened, as the page's address is made from the tag.
            if (const auto* state = manager.valueOrNull(); state && state->tagName)
                HttpsLink::open(ProjectInfo::current().releasePage(*state->tagName));
        }
    });
    scope_.watch(latestReleaseManagerProvider, this, [this] { refresh(); });
    refresh();
}

// Maps the state of the release check to one Shown value, then sets both visibilities from it, so
// the ring and the button never show together. Loading is tested first and so wins over an error
// or a value the state might still carry. A finished check without an update ends in nothing,
// which hides both.
void UpdateButton::refresh() {
    const auto& state = scope_.read(latestReleaseManagerProvider).state();
    const auto& l10n = AppLocalizations::of();
    if (state.isLoading()) {
        shown_ = Shown::loading;
    } else if (state.hasError()) {
        shown_ = Shown::failed;
        button_->setIcon(Iconz::icon(Iconz::warning()));
        // The catalogue's sentence: the raw error (an English request failure) stays in the log.
        button_->setToolTip(l10n.releaseCheckFailed());
    } else if (state.isData() && state.requireValue().updateAvailable) {
        shown_ = Shown::update;
        button_->setIcon(
            Iconz::icon(Iconz::updateAvailable(), QColor::fromRgba(ThemeData::successColor)));
        button_->setToolTip(l10n.updateAvailable());
    } else {
        shown_ = Shown::nothing;
    }
    // Icon and tooltip are left as they were while loading or with nothing to show; this does no
    // harm because the button is hidden in those states.
    ring_->setVisible(shown_ == Shown::loading);
    button_->setVisible(shown_ == Shown::failed || shown_ == Shown::update);
}

SettingsTile::SettingsTile(StateScope& scope, std::function<void()> beforeOpen, QWidget* parent)
    : QWidget(parent), scope_(scope), beforeOpen_(std::move(beforeOpen)) {
    setObjectName(u"settingsTile"_s);
    setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 10, 10, 10);
    row->setSpacing(12);
    icon_ = new QLabel(this);
    row->addWidget(icon_);
    title_ = WidgetX::plainLabel(AppLocalizations::of().settings(), this);
    row->addWidget(title_, 1);
    update_ = new UpdateButton(scope, this);
    row->addWidget(update_);
    // Follows the routing state, so the tile is marked however the settings page was opened, not
    // just after its own click.
    scope_.watch(routingManagerProvider, this, [this] {
        selected_ = scope_.read(routingManagerProvider).state() == PageIds::settings;
        applyLook();
    });
    // Sets the look for the page open right now; the watch above covers later changes.
    selected_ = scope_.read(routingManagerProvider).state() == PageIds::settings;
    applyLook();
}

void SettingsTile::applyLook() {
    const ThemeData& theme = ThemeController::current();
    // The pixmap is drawn in the theme's icon colour at this moment, so it has to be made again
    // when the theme or the selection changes.
    icon_->setPixmap(
        Iconz::icon(selected_ ? Iconz::settingsFilled() : Iconz::settings(), theme.iconColor, 24)
            .pixmap(24, 24));
    update();
}

void SettingsTile::paintEvent(QPaintEvent*) {
    // An unselected tile paints nothing and lets its parent's background show.
    if (!selected_) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = palette().color(QPalette::Highlight);
    // 0.18 of full opacity, about 46 of 255, tints the tile and keeps the text readable.
    fill.setAlphaF(0.18f);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(rect(), 8, 8);
}

void SettingsTile::mousePressEvent(QMouseEvent* event) {
    // Accepting the press makes this widget receive the matching release. Other buttons are
    // ignored and so pass on to the parent.
    event->setAccepted(event->button() == Qt::LeftButton);
}

void SettingsTile::mouseReleaseEvent(QMouseEvent* event) {
    // A release outside the tile cancels the click, as with an ordinary button.
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) return;
    // Runs before the push, so the caller's own work is done by the time the page changes. An
    // empty function is skipped.
    if (beforeOpen_) beforeOpen_();
    // The section stays the one last chosen.
    scope_.read(routingManagerProvider).push(PageIds::settings);
}
