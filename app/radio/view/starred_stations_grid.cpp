/*
 * Draws the starred stations as cards in an icon-mode list view and handles hovering and clicks on
 * them itself. StarredStationsGrid watches the starred uuids and passes them to the view through
 * setUuids, or shows an empty message instead. The delegate fetches a card for each row it paints,
 * and cardFor creates that card on first use. Changes of a card, a loaded image, the current audio
 * or the play state repaint the viewport, which reads the new values while painting. Cards are
 * kept by uuid, while hovered_ is a row.
 */
#include "radio/view/starred_stations_grid.h"

#include "common/data/audio_page_type.h"
#include "common/navigation/play_anywhere_port.h"
#include "common/view/images/tile_image_loader.h"
#include "common/view/widget_x.h"
#include "l10n/app_localizations.h"
#include "platform/logger.h"
#include "platform/state/state_scope.h"
#include "radio/view/open_radio_search_button.h"
#include "radio/view/radio_collection_slot.h"
#include "radio/view/radio_navigation.h"
#include "radio/view/station_card.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStringListModel>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

class StationCardDelegate : public QStyledItemDelegate {
public:
    explicit StationCardDelegate(StationCardGridView* grid)
        : QStyledItemDelegate(grid), grid_(grid) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // Painting is what creates a card here, so a station that hasn't been in sight has none
        // and watches nothing.
        StationCard* card = grid_->cardFor(index.row());
        if (!card) return;
        painter->setFont(option.font);
        card->paint(*painter, option.rect, grid_->isSelected(index.row()), grid_->playing_.state(),
                    grid_->hovered_ == index.row(), *grid_->images_,
                    painter->device()->devicePixelRatioF());
    }

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
        return grid_->gridSize();
    }

private:
    StationCardGridView* grid_;
};

StationCardGridView::StationCardGridView(StateScope& scope, QWidget* parent)
    : QListView(parent),
      scope_(scope),
      model_(new QStringListModel(this)),
      images_(new TileImageLoader(scope.services(), this)) {
    setObjectName(u"starredStationsGrid"_s);
    setViewMode(QListView::IconMode);
    setResizeMode(QListView::Adjust);
    setMovement(QListView::Static);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFrameShape(QFrame::NoFrame);
    setMouseTracking(true);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalScrollBar()->setSingleStep(20);
    setModel(model_);
    setItemDelegate(new StationCardDelegate(this));
    connect(images_, &TileImageLoader::imageReady, viewport(), qOverload<>(&QWidget::update));
    audio_ = scope.watch(currentAudioManagerProvider, [this] { viewport()->update(); });
    playing_ = scope.watch(playPauseManagerProvider, [this] { viewport()->update(); });
    relayout();
}

void StationCardGridView::setUuids(const QStringList& uuids) {
    if (uuids == uuids_) return;
    uuids_ = uuids;
    for (auto it = cards_.begin(); it != cards_.end();) {
        if (uuids_.contains(it.key())) {
            ++it;
            continue;
        }
        // deleteLater leaves the card alive until control returns to the event loop, so a signal
        // it is sending can finish.
        it.value()->deleteLater();
        it = cards_.erase(it);
    }
    // The row under the pointer may hold another station now; the next mouse move sets it again.
    hovered_ = -1;
    model_->setStringList(uuids_);
}

QRect StationCardGridView::cellRect(int row) const {
    return visualRect(model_->index(row, 0));
}

StationCard* StationCardGridView::cardOf(int row) const {
    return cards_.value(uuids_.value(row));
}

StationCard* StationCardGridView::cardFor(int row) {
    if (row < 0 || row >= uuids_.size()) return nullptr;
    const QString& uuid = uuids_.at(row);
    // A card once made is kept until setUuids drops its uuid, so scrolling back reuses it.
    if (auto* card = cards_.value(uuid)) return card;
    auto* card = new StationCard(scope_, uuid, this);
    connect(card, &StationCard::changed, viewport(), qOverload<>(&QWidget::update));
    cards_.insert(uuid, card);
    return card;
}

bool StationCardGridView::isSelected(int row) const {
    const std::optional<Audio>& audio = audio_.state();
    return audio && audio->uuid() && row >= 0 && row < uuids_.size() &&
           *audio->uuid() == uuids_.at(row);
}

bool StationCardGridView::showsPause(int row) const {
    return isSelected(row) && playing_.state();
}

void StationCardGridView::clickAt(const QPoint& viewportPos) {
    const QModelIndex index = indexAt(viewportPos);
    if (!index.isValid()) return;
    const QString uuid = uuids_.value(index.row());
    const StationCard* card = cardOf(index.row());
    // The play button lies inside the card, so it is tested first; otherwise a click on it would
    // open the station page.
    if (card && card->face() == StationCard::Face::station &&
        StationCard::playButtonRect(visualRect(index)).contains(viewportPos)) {
        if (auto port = PlayAnywherePort::find(scope_.services()))
            port->play(AudioPageType::radio, uuid);
        else
            Logger::w(u"No play-anywhere for "_s + uuid, u"StarredStationsGrid"_s);
        return;
    }
    // The gap between two cards belongs to a cell but not to a card, so a click there does
    // nothing.
    if (StationCard::cardRect(visualRect(index)).contains(viewportPos))
        RadioNavigation::openStation(scope_, uuid, true);
}

void StationCardGridView::relayout() {
    int width = maximumViewportSize().width();
    // Room for the scroll bar is set aside even while it is hidden, so its appearing doesn't
    // change the column count and set off another layout.
    if (verticalScrollBarPolicy() == Qt::ScrollBarAsNeeded)
        width -= style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, verticalScrollBar());
    width = qMax(1, width - 1);
    // Rounds up so that a column's share stays within maxCellWidth: a width of 600 gives (600 +
    // 189) / 190 = 4 columns of 600 / 4 = 150 pixels. If that is less than imageSize + 26, the
    // larger value is used, which leaves the caption at least imageSize wide, and fewer columns
    // may fit.
    const int columns = qMax(1, (width + maxCellWidth - 1) / maxCellWidth);
    const int cellWidth = qMax(StationCard::imageSize + 26, qMin(maxCellWidth, width / columns));
    setGridSize(QSize(cellWidth, cellHeight));
}

void StationCardGridView::resizeEvent(QResizeEvent* event) {
    QListView::resizeEvent(event);
    relayout();
}

void StationCardGridView::mouseMoveEvent(QMouseEvent* event) {
    QListView::mouseMoveEvent(event);
    const QModelIndex index = indexAt(event->position().toPoint());
    const int row = index.isValid() ? index.row() : -1;
    viewport()->setCursor(row >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (row == hovered_) return;
    hovered_ = row;
    viewport()->update();
}

void StationCardGridView::mouseReleaseEvent(QMouseEvent* event) {
    QListView::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton) clickAt(event->position().toPoint());
}

void StationCardGridView::leaveEvent(QEvent* event) {
    QListView::leaveEvent(event);
    // No move event follows once the pointer is outside, so the hover has to end here.
    hovered_ = -1;
    viewport()->update();
}

StarredStationsGrid::StarredStationsGrid(StateScope& scope, QWidget* parent)
    : QWidget(parent), scope_(scope) {
    setObjectName(u"starredStations"_s);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    starred_ = scope_.watch(radioStarStationManagerProvider, [this] { refresh(); });
    refresh();
}

void StarredStationsGrid::refresh() {
    // No answer yet counts as no station.
    const QStringList* value = starred_.state().valueOrNull();
    const QStringList uuids = value ? *value : QStringList();
    const auto makeEmpty = [this] {
        return OpenRadioSearchButton::emptyState(scope_, u"noStarredStations"_s,
                                                 AppLocalizations::of().noStarredStations(),
                                                 SearchType::radioName, this);
    };
    // The uuids are passed on at every refresh that yields a grid; setUuids skips an unchanged
    // list.
    if (auto* grid =
            showRadioCollectionSlot(scope_, this, uuids.isEmpty(), empty_, grid_, makeEmpty))
        grid->setUuids(uuids);
}
