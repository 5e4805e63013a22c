/*
 * Builds one row of the side panel from a MasterItem and keeps its icon, highlight and play button
 * in step with selection, hover and the player. The selected page arrives through
 * setSelectedPageId, while hover, the loading state and the two player managers lead to
 * refreshPlayButton, which works out the whole button afresh. A tap emits tapped and then pushes
 * the entry's page. Entries without a button leave playButton_ and spinner_ null.
 */
#include "app/master_tile.h"

#include "common/navigation/routing_manager.h"
#include "common/navigation/shell_pages.h"
#include "common/view/controls/progress.h"
#include "common/view/icons/iconz.h"
#include "common/view/theme/theme_controller.h"
#include "common/view/theme/theme_styles.h"
#include "platform/state/state_scope.h"
#include "player/manager/play_pause_manager.h"
#include "player/manager/queue_manager.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

// Members are initialised in the order the header declares them, so selected_ compares with item_,
// which is already filled, and not with the moved-from parameter.
MasterTile::MasterTile(StateScope& scope, MasterItem item, const QString& selectedPageId,
                       QWidget* parent)
    : QWidget(parent),
      scope_(scope),
      item_(std::move(item)),
      selected_(selectedPageId == item_.pageId),
      row_(new QHBoxLayout) {
    setObjectName(item_.pageId);
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    row_->setContentsMargins(12, 8, 12, 8);
    row_->setSpacing(12);
    outer->addLayout(row_);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    if (item_.title) texts->addWidget(item_.title());
    if (item_.subtitle) texts->addWidget(item_.subtitle());
    row_->addLayout(texts, 1);
    rebuildIcon();

    // Leaving here means no button and no watches. Past this point pageType holds a value, so the
    // click handler can dereference it.
    auto playAnywhere = ShellPages::in(scope_.services()).playAnywhere;
    if (!item_.pageType || !playAnywhere) return;
    playButton_ = new QToolButton(this);
    playButton_->setObjectName(QStringLiteral("masterTilePlayButton"));
    // The texts end before the button, so that it never covers them (and they do not move
    // when it appears on hover).
    row_->setContentsMargins(12, 8, 25 + 30 + 5, 8);
    playButton_->setFixedSize(30, 30);
    playButton_->setIconSize(QSize(13, 13));
    // Bounded in the style too: the application's minimum button size would otherwise win over
    // the fixed size and the button would overflow the tile.
    playButton_->setStyleSheet(
        ThemeStyles::tonedIconButtonStyle(ThemeController::current().colorScheme, 30));
    // The spinner has to exist before the first refresh, because refreshPlayButton tests only
    // playButton_ before using both.
    spinner_ = new Progress(playButton_);
    spinner_->setGeometry(7, 7, 15, 15);
    connect(playButton_, &QToolButton::clicked, this,
            [this, playAnywhere] { playAnywhere->play(*item_.pageType, item_.pageId); });
    connect(playAnywhere.get(), &MasterPlayAnywhere::changed, this, &MasterTile::refreshPlayButton);
    scope_.watch(queueManagerProvider, this, [this] { refreshPlayButton(); });
    scope_.watch(playPauseManagerProvider, this, [this] { refreshPlayButton(); });
    refreshPlayButton();
}

void MasterTile::rebuildIcon() {
    // deleteLater puts the deletion off until control is back in the event loop, and the QPointer
    // then clears itself if it still points at that icon.
    if (icon_) icon_->deleteLater();
    icon_ = item_.icon ? item_.icon(selected_) : nullptr;
    // Index 0 keeps the icon left of the texts, which on a rebuild are already in the row.
    if (icon_) row_->insertWidget(0, icon_);
}

void MasterTile::setSelectedPageId(const QString& selectedPageId) {
    const bool selected = selectedPageId == item_.pageId;
    // The icon is rebuilt only when this tile's own answer changes; moving between two other pages
    // ends here.
    if (selected == selected_) return;
    selected_ = selected;
    rebuildIcon();
    if (playButton_) refreshPlayButton();
    update();
}

// The hover callback calls this on tiles without a button too, hence the null test. With this page
// as the playing queue and another page loading, the button shows pause but is disabled.
void MasterTile::refreshPlayButton() {
    if (!playButton_) return;
    auto playAnywhere = ShellPages::in(scope_.services()).playAnywhere;
    StateScope& scope = scope_;
    const bool isQueue = scope.read(queueManagerProvider).state().name() == item_.pageId;
    const bool playing = scope.read(playPauseManagerProvider).state();
    const bool loading = playAnywhere && playAnywhere->isLoading();
    const bool loadingThis = loading && playAnywhere->pendingPageId() == item_.pageId;
    playContent_ = playContentFor(loadingThis, playing, isQueue);
    spinner_->setVisible(playContent_ == PlayContent::spinner);
    const QColor color = palette().color(QPalette::WindowText);
    playButton_->setIcon(playContent_ == PlayContent::spinner ? QIcon()
                         : playContent_ == PlayContent::pause
                             ? Iconz::icon(Iconz::pause(), color, 13)
                             : Iconz::icon(Iconz::playFilled(), color, 13));
    // While any page loads, no other can be started.
    playButton_->setEnabled(!loading);
    playButton_->setVisible(playButtonVisible(isQueue, hover_.hovered(), selected_));
    // A rebuilt icon becomes a newer sibling and would be stacked above the button, which is in no
    // layout.
    playButton_->raise();
}

void MasterTile::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // In a tile 250 wide the button starts at 250 - 25 - 30 = 195, and the texts end at 250 - 60 =
    // 190, which leaves the gap of 5.
    if (playButton_) playButton_->move(width() - 25 - playButton_->width(), 12);
}

void MasterTile::paintEvent(QPaintEvent*) {
    if (!selected_ && !hover_.hovered()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = palette().color(QPalette::Highlight);
    // Selection wins over hover, so a selected tile looks the same with the pointer on it.
    fill.setAlphaF(selected_ ? 0.18f : 0.08f);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(rect(), 8, 8);
}

void MasterTile::mousePressEvent(QMouseEvent* event) {
    // Accepting the left press makes Qt send the matching release to this tile; presses of other
    // buttons go on to the parent.
    event->setAccepted(event->button() == Qt::LeftButton);
}

void MasterTile::mouseReleaseEvent(QMouseEvent* event) {
    // The release arrives even when the pointer has left the tile, so letting go outside cancels
    // the tap.
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) return;
    // The frame closes its drawer on this, before the page changes.
    Q_EMIT tapped(item_.pageId);
    // item_ is read again after the handlers of tapped have run, so a directly connected handler
    // must not delete the tile on the spot.
    scope_.read(routingManagerProvider).push(item_.pageId);
}
