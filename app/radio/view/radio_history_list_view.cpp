/*
 * Lists the heard titles, last history entry first, and acts on the part of a tile that is
 * clicked. The history watch calls reload, which rebuilds titles_ and the model, while the watch
 * on the current metadata only repaints. Tiles hold no state: contentAt builds a tile's content
 * from the present states whenever it is painted, measured or hit. RadioHistoryTile decides the
 * geometry for all of these, so drawing, cursor, click and tooltip agree. Pictures are made when a
 * tile is first painted and kept by title until that title leaves the list.
 */
#include "radio/view/radio_history_list_view.h"

#include "common/view/images/tile_image_loader.h"
#include "l10n/app_localizations.h"
#include "platform/state/state_scope.h"
#include "radio/view/radio_history_tile_image.h"

#include <QHelpEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStringListModel>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

class RadioHistoryTileDelegate : public QStyledItemDelegate {
public:
    explicit RadioHistoryTileDelegate(RadioHistoryListView* list)
        : QStyledItemDelegate(list), list_(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const RadioHistoryTile::Content content = list_->contentAt(index.row());
        // Simple tiles ask for no picture, so no RadioHistoryTileImage is ever created for them by
        // painting.
        const RadioHistoryTileImage* image = content.variant == RadioHistoryTile::Variant::regular
                                                 ? list_->imageFor(content.title)
                                                 : nullptr;
        RadioHistoryTile::paint(*painter, option.rect, content, index.row() == list_->hovered_,
                                image, list_->images_, painter->device()->devicePixelRatioF());
    }

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override {
        // The height depends on the width because titles wrap. The floor of 100 keeps the
        // measurement usable while the viewport is still very narrow.
        const int width = qMax(100, list_->viewport()->width());
        return {width, RadioHistoryTile::heightFor(list_->contentAt(index.row()), width)};
    }

private:
    RadioHistoryListView* list_;
};

RadioHistoryListView::RadioHistoryListView(StateScope& scope, std::optional<QString> stationFilter,
                                           bool navigate, RadioHistoryTile::Variant variant,
                                           QWidget* parent)
    : QListView(parent),
      scope_(scope),
      filter_(std::move(stationFilter)),
      navigate_(navigate),
      variant_(variant),
      model_(new QStringListModel(this)),
      empty_(new QLabel(this)),
      images_(new TileImageLoader(scope.services(), this)) {
    setObjectName(u"radioHistoryList"_s);
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalScrollBar()->setSingleStep(20);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setMouseTracking(true);
    setResizeMode(QListView::Adjust);
    setModel(model_);
    setItemDelegate(new RadioHistoryTileDelegate(this));

    empty_->setObjectName(u"emptyHearingHistory"_s);
    empty_->setTextFormat(Qt::PlainText);
    empty_->setWordWrap(true);
    empty_->setAlignment(Qt::AlignCenter);
    // The layout sits on the viewport, which makes the label its child and centres the message
    // over the empty list area.
    auto* layout = new QVBoxLayout(viewport());
    layout->addWidget(empty_);

    connect(images_, &TileImageLoader::imageReady, viewport(), qOverload<>(&QWidget::update));
    history_ = scope.watch(mpvMetadataHistoryManagerProvider, [this] { reload(); });
    // The current title changes only which tile is selected, not the rows, so a repaint does.
    current_ = scope.watch(mpvMetadataManagerProvider, [this] { viewport()->update(); });
    reload();
}

RadioHistoryListView::~RadioHistoryListView() = default;

// With a filter, an entry stays when its station name contains the filter or the filter contains
// the name: "Jazz FM" keeps both "Jazz FM Live" and "Jazz". The comparison respects case. An empty
// name is contained in any filter, so such an entry stays too.
QStringList RadioHistoryListView::titlesFor(const MpvMetadataHistory& history,
                                            const std::optional<QString>& filter) {
    QStringList titles;
    for (auto it = history.crbegin(); it != history.crend(); ++it) {
        if (filter) {
            const QString& name = it->second.icyName();
            if (!name.contains(*filter) && !filter->contains(name)) continue;
        }
        titles << it->first;
    }
    return titles;
}

void RadioHistoryListView::reload() {
    const QStringList titles = titlesFor(history_.state(), filter_);
    // The model is reset only when the titles differ. The steps after this block run regardless,
    // since a station name may change under the same titles.
    if (titles != titles_) {
        titles_ = titles;
        model_->setStringList(titles_);
        // Pictures of titles that left the history go with them.
        for (auto it = tileImages_.begin(); it != tileImages_.end();) {
            if (titles_.contains(it.key())) {
                ++it;
                continue;
            }
            it.value()->deleteLater();
            it = tileImages_.erase(it);
        }
        // The old row number may now stand for another title, so nothing is hovered until the next
        // mouse move.
        hovered_ = -1;
        updateGeometry();
    }
    empty_->setText(AppLocalizations::of().emptyHearingHistory());
    empty_->setVisible(titles_.isEmpty());
    viewport()->update();
}

bool RadioHistoryListView::showsEmptyMessage() const {
    // isHidden tells the label's own flag, so the answer holds even before the list itself is on
    // screen.
    return titles_.isEmpty() && !empty_->isHidden();
}

QString RadioHistoryListView::emptyMessageText() const {
    return empty_->text();
}

RadioHistoryTile::Content RadioHistoryListView::contentAt(int row) const {
    RadioHistoryTile::Content content;
    // A row outside the list gives an empty title instead of failing.
    content.title = titles_.value(row);
    content.variant = variant_;
    content.navigate = navigate_;
    content.direction = layoutDirection();
    const std::optional<MpvMetaData>& now = current_.state();
    content.selected = now && now->icyTitle() == content.title;
    // Without metadata for the title the station name stays unset, which tapAt checks before it
    // opens a station.
    if (const auto metadata = history_->getMetadata(content.title))
        content.stationName = metadata->icyName();
    return content;
}

QRect RadioHistoryListView::tileRect(int row) const {
    return visualRect(model_->index(row, 0));
}

// Only looks up: null when the title has no picture yet, where imageFor would create one.
const RadioHistoryTileImage* RadioHistoryListView::imageOf(const QString& title) const {
    return tileImages_.value(title);
}

// Called while painting, so only titles that come into view get a picture. The list owns it as
// parent, and its change signal repaints the viewport, which draws the tile again with the new
// state.
RadioHistoryTileImage* RadioHistoryListView::imageFor(const QString& title) {
    if (auto* image = tileImages_.value(title)) return image;
    auto* image = new RadioHistoryTileImage(scope_, title, this);
    connect(image, &RadioHistoryTileImage::changed, viewport(), qOverload<>(&QWidget::update));
    tileImages_.insert(title, image);
    return image;
}

void RadioHistoryListView::tapAt(const QPoint& viewportPos) {
    const QModelIndex index = indexAt(viewportPos);
    if (!index.isValid()) return;
    const QRect tile = visualRect(index);
    // A copy, so the title and station name stay valid if an action below leads to a reload.
    const RadioHistoryTile::Content content = contentAt(index.row());
    switch (RadioHistoryTile::partAt(tile, content, viewportPos)) {
        case RadioHistoryTile::Part::title:
            RadioHistoryTile::copyTitle(content.title, this);
            break;
        case RadioHistoryTile::Part::subTitle:
            // The station opens only from a regular tile with navigation on and a known, non-empty
            // name; otherwise a click on the subtitle does nothing.
            if (content.variant == RadioHistoryTile::Variant::regular && content.navigate &&
                content.stationName && !content.stationName->isEmpty()) {
                RadioHistoryTile::openStationNamed(scope_, *content.stationName, this);
            }
            break;
        case RadioHistoryTile::Part::image:
            RadioHistoryTile::showMetadata(scope_, content.title, this);
            break;
        case RadioHistoryTile::Part::menu: {
            // The rectangle is in viewport coordinates; the menu gets it in screen coordinates, so
            // the corner is mapped and the size kept.
            const QRect menu = RadioHistoryTile::menuRect(tile, content);
            RadioHistoryTile::openMenu(scope_, content.title,
                                       QRect(viewport()->mapToGlobal(menu.topLeft()), menu.size()),
                                       this);
            break;
        }
        case RadioHistoryTile::Part::none:
            break;
    }
}

void RadioHistoryListView::resizeEvent(QResizeEvent* event) {
    QListView::resizeEvent(event);
    // Tiles wrap their titles to the new width.
    scheduleDelayedItemsLayout();
}

void RadioHistoryListView::mouseMoveEvent(QMouseEvent* event) {
    QListView::mouseMoveEvent(event);
    const QModelIndex index = indexAt(event->position().toPoint());
    const int row = index.isValid() ? index.row() : -1;
    // Repaints only when the row changes. The cursor below is worked out on every move, because
    // one tile has parts that react and parts that don't.
    if (row != hovered_) {
        hovered_ = row;
        viewport()->update();
    }
    Qt::CursorShape cursor = Qt::ArrowCursor;
    if (index.isValid()) {
        const auto part = RadioHistoryTile::partAt(visualRect(index), contentAt(row),
                                                   event->position().toPoint());
        if (part != RadioHistoryTile::Part::none) cursor = Qt::PointingHandCursor;
    }
    viewport()->setCursor(cursor);
}

void RadioHistoryListView::mouseReleaseEvent(QMouseEvent* event) {
    QListView::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton) tapAt(event->position().toPoint());
}

// No move event reports that the pointer went outside, so the last tile would stay highlighted
// without this.
void RadioHistoryListView::leaveEvent(QEvent* event) {
    QListView::leaveEvent(event);
    hovered_ = -1;
    viewport()->update();
}

// Only the picture has a tooltip. Elsewhere the tip is hidden, and tooltip events end here in both
// cases.
bool RadioHistoryListView::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex index = indexAt(help->pos());
        if (index.isValid()) {
            const auto content = contentAt(index.row());
            if (RadioHistoryTile::partAt(visualRect(index), content, help->pos()) ==
                RadioHistoryTile::Part::image) {
                QToolTip::showText(help->globalPos(), AppLocalizations::of().metadata(),
                                   viewport());
                return true;
            }
        }
        QToolTip::hideText();
        return true;
    }
    return QListView::viewportEvent(event);
}
