/*
 * Shows podcast results as cards drawn by a delegate over a model, with a message widget laid over
 * the viewport when there are none. Each search state is reduced by shownFor to one of four views,
 * and setSearchState then fills or empties the model to match. The cards are not widgets, so
 * clicks are resolved from the mouse position to a row and then to its card or play area. The
 * first search is started by the first show, through the callback.
 */
#include "search/view/sliver_podcast_search_results.h"

#include "common/service/image_cache.h"
#include "common/view/build_context_x.h"
#include "common/view/controls/no_search_result_page.h"
#include "l10n/app_localizations.h"
#include "platform/service_registry.h"
#include "platform/state/state_scope.h"
#include "search/view/podcast_card.h"
#include "search/view/podcast_search_result_model.h"
#include "search/view/search_navigation.h"

#include <QMouseEvent>
#include <QPointer>
#include <QTimer>

using namespace Qt::StringLiterals;

SliverPodcastSearchResults::SliverPodcastSearchResults(StateScope& scope,
                                                       std::function<void()> onFirstShown,
                                                       QWidget* parent)
    : QListView(parent),
      scope_(scope),
      onFirstShown_(std::move(onFirstShown)),
      model_(
          new PodcastSearchResultModel(LazyService<ImageCache>::inOrNull(scope.services()), this)),
      card_(new PodcastCard(this)) {
    setObjectName(u"podcastSearchResults"_s);
    setViewMode(QListView::IconMode);
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setMovement(QListView::Static);
    setUniformItemSizes(true);
    // The gap between cards is part of the grid size set in relayoutCells, so the view adds none
    // of its own.
    setSpacing(0);
    setFrameShape(QFrame::NoFrame);
    setMouseTracking(true);
    setSelectionMode(QAbstractItemView::NoSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setModel(model_);
    setItemDelegate(card_);
    // Created up front so that setSearchState and messageText can use message_ without a null
    // test.
    message_ = new NoSearchResultPage(QString(), nullptr, viewport());
    relayoutCells();
}

int SliverPodcastSearchResults::cellWidthFor(int width) {
    const int stride = PodcastCard::maxCellWidth + PodcastCard::spacing;
    // Rounds the column count up, so cells shrink below the maximum rather than leave a gap.
    // Taking a spacing of 10 and a maximum of 190 as an example, a width of 900 gives 1109 / 200 =
    // 5 columns and a cell width of (900 - 40) / 5 = 172.
    const int columns = std::max(1, (width + PodcastCard::spacing + stride - 1) / stride);
    return std::min(PodcastCard::maxCellWidth,
                    (width - PodcastCard::spacing * (columns - 1)) / columns);
}

void SliverPodcastSearchResults::relayoutCells() {
    // The viewport's width leaves out the scroll bar; the lower bound keeps the calculation going
    // with a width of at least 1.
    const int width = std::max(1, viewport()->width());
    setGridSize(QSize(cellWidthFor(width) + PodcastCard::spacing, PodcastCard::cellHeight));
}

SliverPodcastSearchResults::Shown SliverPodcastSearchResults::shownFor(const SearchState& s) {
    const auto result = s.shownPodcastResult();
    const bool hasItems = result && !result->items.isEmpty();
    // Items come before the loading test, so cards already found stay in place while more are
    // fetched. An empty result that is still loading gives placeholders, not "nothing found".
    if (hasItems) return Shown::grid;
    if (s.isLoading) return Shown::placeholders;
    if (!result) return Shown::search;
    return Shown::noPodcastFound;
}

void SliverPodcastSearchResults::setSearchState(const SearchState& s) {
    const Shown next = shownFor(s);
    const AppLocalizations& l10n = AppLocalizations::of();
    if (next == Shown::grid) {
        // A result is shared by the states that hold it: the same one is not laid out again.
        const auto result = s.shownPodcastResult();
        // Compares pointers, not contents: a new result object fills the model again even if its
        // items are equal.
        if (shown_ != Shown::grid || shownResult_ != result) model_->setItems(result->items);
        shownResult_ = result;
    } else if (next == Shown::placeholders) {
        // Further loading states leave the placeholders as they are instead of resetting the model
        // each time.
        if (shown_ != Shown::placeholders) model_->setPlaceholders();
    } else {
        // Without this, old cards would remain in the view behind the message.
        model_->setItems({});
    }
    if (next != Shown::grid) shownResult_.reset();
    shown_ = next;
    if (next == Shown::grid || next == Shown::placeholders) {
        message_->hide();
        return;
    }
    // The text is given to the constructor, so a new message replaces the old one. It sits outside
    // any layout, which is why its geometry is set here and again on each resize.
    delete message_;
    message_ = new NoSearchResultPage(next == Shown::search ? l10n.search() : l10n.noPodcastFound(),
                                      nullptr, viewport());
    message_->setGeometry(viewport()->rect());
    message_->show();
}

QString SliverPodcastSearchResults::messageText() const {
    // The message widget still exists, hidden, under the grid and the placeholders; shown_ decides
    // whether its text counts.
    return shown_ == Shown::search || shown_ == Shown::noPodcastFound ? message_->messageText()
                                                                      : QString();
}

void SliverPodcastSearchResults::showEvent(QShowEvent* event) {
    QListView::showEvent(event);
    if (searched_) return;
    // Set before the timer fires, so hiding and showing the view again in between does not queue a
    // second call.
    searched_ = true;
    QPointer<SliverPodcastSearchResults> self(this);
    // The zero timer runs the callback from the event loop, not inside the show event.
    QTimer::singleShot(0, this, [self] {
        if (self && self->onFirstShown_) self->onFirstShown_();
    });
}

void SliverPodcastSearchResults::resizeEvent(QResizeEvent* event) {
    QListView::resizeEvent(event);
    // Follows the base call and measures the viewport anew, so the cells match the changed width.
    relayoutCells();
    if (message_) message_->setGeometry(viewport()->rect());
}

void SliverPodcastSearchResults::pressCard(int row) {
    // Placeholder rows stand for no podcast, so they are refused before any item is read.
    if (model_->isPlaceholder() || row < 0 || row >= model_->rowCount()) return;
    const PodcastItem& item = model_->item(row);
    if (!item.feedUrl || item.feedUrl->isEmpty()) {
        BuildContextX::toast(this, AppLocalizations::of().podcastFeedIsEmpty());
        return;
    }
    SearchNavigation::openPodcast(scope_, *item.feedUrl, PodcastSearchResultModel::genreOf(item));
}

void SliverPodcastSearchResults::pressPlay(int row) {
    if (model_->isPlaceholder() || row < 0 || row >= model_->rowCount()) return;
    const PodcastItem& item = model_->item(row);
    // Does nothing without a feed, unlike pressCard, which tells the user.
    if (item.feedUrl && !item.feedUrl->isEmpty())
        SearchNavigation::playPodcast(scope_, *item.feedUrl);
}

void SliverPodcastSearchResults::mouseReleaseEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    // Other buttons, and clicks that hit no cell, keep the list view's own handling.
    if (event->button() != Qt::LeftButton || !index.isValid()) {
        QListView::mouseReleaseEvent(event);
        return;
    }
    // Takes half the spacing off each side, so the play area is worked out from the card and not
    // from the gap around it.
    const QRect cell =
        visualRect(index).adjusted(PodcastCard::spacing / 2, 0, -PodcastCard::spacing / 2, 0);
    const PodcastItem& item = model_->item(index.row());
    const bool hasFeed = !model_->isPlaceholder() && item.feedUrl && !item.feedUrl->isEmpty();
    // Without a feed the play area counts as part of the card, so a click there ends in pressCard
    // and its message.
    if (hasFeed && PodcastCard::playRect(cell).contains(event->position().toPoint())) {
        pressPlay(index.row());
    } else {
        pressCard(index.row());
    }
    event->accept();
}
