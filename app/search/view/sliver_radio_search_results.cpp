/*
 * Shows the radio part of a search as a list view that either lists stations or covers its
 * viewport with a text page. Each new search state is first sorted by shownFor; the outcome
 * decides whether the model is filled or emptied and whether the page is hidden or replaced.
 * Playback changes reach the model separately through refreshCurrent. Mouse positions are tested
 * against rectangles from the tile class's static functions, so row rectangle, extra column count,
 * font and layout direction have to match what the tile paints with.
 */
#include "search/view/sliver_radio_search_results.h"

#include "common/view/buttons/starred_stations_source.h"
#include "common/view/controls/no_search_result_page.h"
#include "common/view/tiles/tile_list_environment.h"
#include "l10n/app_localizations.h"
#include "platform/logger.h"
#include "platform/service_registry.h"
#include "platform/state/state_scope.h"
#include "radio/view/radio_connect_mixin.h"
#include "radio/view/radio_navigation.h"
#include "search/view/radio_search_result_model.h"
#include "search/view/radio_search_result_tile.h"
#include "search/view/search_navigation.h"

#include <QMouseEvent>

using namespace Qt::StringLiterals;

namespace {
// The pointer is handed out without ownership, so callers test it for null and use it at once
// instead of storing it.
TileListEnvironment* radioResultsEnvironment(ServiceRegistry& services) {
    return services.find<TileListEnvironment>().get();
}
}  // namespace

SliverRadioSearchResults::SliverRadioSearchResults(StateScope& scope, QWidget* parent)
    : QListView(parent),
      scope_(scope),
      model_(new RadioSearchResultModel(this)),
      tile_(new RadioSearchResultTile(scope.services(), this)) {
    setObjectName(u"radioSearchResults"_s);
    setModel(model_);
    setItemDelegate(tile_);
    // The view then measures one row and assumes its height for the rest, so tiles must not vary
    // in height.
    setUniformItemSizes(true);
    setFrameShape(QFrame::NoFrame);
    // Without tracking, move events arrive only while a button is held, and the hover point and
    // cursor would not follow the pointer.
    setMouseTracking(true);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setSelectionMode(QAbstractItemView::NoSelection);
    // An empty page exists from the start because shown_ begins as hint, and messageText reads the
    // page in that state.
    message_ = new NoSearchResultPage(QString(), nullptr, viewport());
    if (auto* env = radioResultsEnvironment(scope.services())) {
        connect(env, &TileListEnvironment::currentAudioChanged, this, [this] { refreshCurrent(); });
        connect(env, &TileListEnvironment::playingChanged, this, [this] { refreshCurrent(); });
    }
    // A star change alters nothing in the model, so no row would repaint by itself. The viewport
    // is the receiver because item views draw their rows there.
    if (auto starred = StarredStationsSource::find(scope.services()))
        connect(starred.get(), &StarredStationsSource::changed, viewport(),
                qOverload<>(&QWidget::update));
    // A failed registration is logged and construction goes on, so the list still works.
    try {
        RadioConnectMixin::registerRadioConnectHandler(this, scope);
    } catch (const std::exception& e) {
        Logger::w(QString::fromUtf8(e.what()), u"SliverRadioSearchResults"_s);
    }
    // The signals above report only later changes; what is already playing has to be fetched once.
    refreshCurrent();
}

// The order of the tests decides. With no uuid among the stations, an empty query gives hint, the
// query "jazz" gives list while loading and noStationFound once loading has ended. A query that is
// not set at all skips the hint in the second test and is treated like "jazz".
SliverRadioSearchResults::Shown SliverRadioSearchResults::shownFor(const SearchState& s) {
    const QList<Audio>* stations = s.shownRadioResult();
    // A list of other words is not shown; while their answer comes the list stays empty.
    if (!stations) return s.radioSearchResult && s.isLoading ? Shown::list : Shown::hint;
    const bool anyWithUuid = std::any_of(stations->begin(), stations->end(), [](const Audio& a) {
        return a.uuid() && !a.uuid()->isEmpty();
    });
    if (s.searchQuery && s.searchQuery->isEmpty() && !anyWithUuid) return Shown::hint;
    if (anyWithUuid || s.isLoading) return Shown::list;
    return Shown::noStationFound;
}

void SliverRadioSearchResults::setSearchState(const SearchState& s) {
    shown_ = shownFor(s);
    const AppLocalizations& l10n = AppLocalizations::of();
    const QList<Audio>* stations = s.shownRadioResult();
    // The model is emptied whenever a text is shown, so no old tiles lie under the page.
    model_->setStations(shown_ == Shown::list && stations ? *stations : QList<Audio>{});
    if (shown_ == Shown::list) {
        message_->hide();
    } else {
        // The text is given at construction, so a new text needs a new page. It sits in no layout
        // and a child added to a visible parent starts hidden, hence the explicit geometry and
        // show. In the list case the page is only hidden, which keeps message_ valid for the next
        // delete.
        delete message_;
        const QString text = shown_ == Shown::hint
                                 ? l10n.search() + u' ' + localize(s.searchType, l10n)
                                 : l10n.noStationFound();
        message_ = new NoSearchResultPage(text, nullptr, viewport());
        message_->setGeometry(viewport()->rect());
        message_->show();
    }
}

// A hidden page still holds its last text, so the list case answers with an empty string instead.
QString SliverRadioSearchResults::messageText() const {
    return shown_ == Shown::list ? QString() : message_->messageText();
}

// The station is handed on by uuid; with no current audio the model gets none, which replaces the
// previous one.
void SliverRadioSearchResults::refreshCurrent() {
    auto* env = radioResultsEnvironment(scope_.services());
    if (!env) return;
    const auto current = env->currentAudio();
    model_->setCurrent(current ? current->uuid() : std::nullopt, env->isPlaying());
}

// Rows outside the model are ignored: with 3 rows, -1 and 3 do nothing. The uuid is read without a
// test, so the model must hold only stations that have one.
void SliverRadioSearchResults::pressTitle(int row) {
    if (row < 0 || row >= model_->rowCount()) return;
    SearchNavigation::openStation(scope_, *model_->station(row).uuid());
}

void SliverRadioSearchResults::pressTile(int row) {
    if (row < 0 || row >= model_->rowCount()) return;
    SearchNavigation::playStation(scope_, *model_->station(row).uuid());
}

// `tag` comes from the position in tagRects, so the tile's tags and tagRects must keep the same
// order.
void SliverRadioSearchResults::pressTag(int row, int tag) {
    if (row < 0 || row >= model_->rowCount()) return;
    const QStringList tags = RadioSearchResultTile::tags(model_->station(row));
    if (tag < 0 || tag >= tags.size()) return;
    RadioNavigation::searchStationTag(scope_, tags.at(tag));
}

// Expects a valid row. The count depends on the row's width, so a resize can move the tag and
// title areas.
int SliverRadioSearchResults::extraColumnCount(int row) const {
    const QRect rect = visualRect(model_->index(row, 0));
    return int(RadioSearchResultTile::extraColumns(model_->station(row), rect.width(),
                                                   AppLocalizations::of())
                   .size());
}

QList<QRect> SliverRadioSearchResults::tagRects(int row) const {
    if (row < 0 || row >= model_->rowCount()) return {};
    const QRect rect = visualRect(model_->index(row, 0));
    // The tile paints with the view's font.
    return RadioSearchResultTile::tagRects(
        model_->station(row),
        RadioSearchResultTile::tagLineRect(rect, extraColumnCount(row), layoutDirection()), font(),
        layoutDirection());
}

int SliverRadioSearchResults::tagAt(int row, const QPoint& at) const {
    const QList<QRect> rects = tagRects(row);
    for (int i = 0; i < rects.size(); ++i)
        if (rects.at(i).contains(at)) return i;
    return -1;
}

// Star, tag and title are tested in this order and the rest of the row plays the station. A left
// release on a row does not reach QListView, so its clicked signal is not emitted.
void SliverRadioSearchResults::mouseReleaseEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() != Qt::LeftButton || !index.isValid()) {
        QListView::mouseReleaseEvent(event);
        return;
    }
    const QRect row = visualRect(index);
    const QPoint at = event->position().toPoint();
    if (RadioSearchResultTile::starRect(row, layoutDirection()).contains(at)) {
        // Without the service the release is still consumed here and does not fall through to
        // playing the station.
        if (auto starred = StarredStationsSource::find(scope_.services()))
            starred->toggleStarredStation(model_->station(index.row()));
    } else if (const int tag = tagAt(index.row(), at); tag >= 0) {
        pressTag(index.row(), tag);
    } else if (RadioSearchResultTile::titleRect(row, extraColumnCount(index.row()),
                                                layoutDirection())
                   .contains(at)) {
        pressTitle(index.row());
    } else {
        pressTile(index.row());
    }
    event->accept();
}

void SliverRadioSearchResults::mouseMoveEvent(QMouseEvent* event) {
    QListView::mouseMoveEvent(event);
    const QPoint at = event->position().toPoint();
    const QModelIndex index = indexAt(at);
    const bool overTag = index.isValid() && tagAt(index.row(), at) >= 0;
    viewport()->setCursor(overTag ? Qt::PointingHandCursor : Qt::ArrowCursor);
    tile_->setHoverPoint(at);
    // The whole viewport is repainted because the row the pointer left must lose its hover look
    // too.
    viewport()->update();
}

// No move event follows once the pointer is outside, so the hover point and cursor are reset here.
void SliverRadioSearchResults::leaveEvent(QEvent* event) {
    QListView::leaveEvent(event);
    tile_->setHoverPoint(std::nullopt);
    viewport()->unsetCursor();
    viewport()->update();
}

void SliverRadioSearchResults::resizeEvent(QResizeEvent* event) {
    QListView::resizeEvent(event);
    if (message_) message_->setGeometry(viewport()->rect());
}
