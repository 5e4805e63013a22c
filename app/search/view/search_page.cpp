/*
 * Turns each state of the search manager into widgets: the constructor watches the manager, and
 * onState shows either the error body or the results and then sets the bubble. The filter bar and
 * result list are rebuilt only when the source changes or an error body has to go; otherwise the
 * new state is handed to the widgets already there. The pointers to the body's parts therefore
 * also tell what is shown, and clearBody resets them together. Paging is attached to the current
 * list's scroll bar and viewport, and asks the manager for more results or a refresh.
 */
#include "search/view/search_page.h"

#include "common/data/retry_capsule.h"
#include "common/navigation/page_ids.h"
#include "common/util/color/color_scheme.h"
#include "common/view/build_context_x.h"
#include "common/view/controls/error_retry_body.h"
#include "common/view/controls/progress.h"
#include "common/view/controls/search_button.h"
#include "common/view/frame/default_page_body.h"
#include "common/view/frame/header_bar.h"
#include "extensions/object_x.h"
#include "l10n/app_localizations.h"
#include "platform/async.h"
#include "platform/state/state_scope.h"
#include "search/manager/search_manager.h"
#include "search/view/search_navigation.h"
#include "search/view/search_page_input.h"
#include "search/view/search_paging.h"
#include "search/view/search_type_filter_bar.h"
#include "search/view/sliver_local_search_result.h"
#include "search/view/sliver_podcast_filter_bar.h"
#include "search/view/sliver_podcast_search_results.h"
#include "search/view/sliver_radio_search_results.h"

#include <QHBoxLayout>
#include <QKeySequence>
#include <QPainter>
#include <QScrollBar>
#include <QShortcut>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// A small round bubble with a ring, over the results while a search runs.
class SearchLoadingBubble : public QWidget {
public:
    // The ring is 20 wide at offset 10, which centres it in the 40 by 40 bubble. Mouse events pass
    // through, so the results underneath stay clickable.
    explicit SearchLoadingBubble(QWidget* parent) : QWidget(parent) {
        setObjectName(u"searchLoadingBubble"_s);
        setFixedSize(40, 40);
        auto* ring = new Progress(this);
        ring->setStrokeWidth(2);
        ring->setColor(BuildContextX::colorScheme().primary);
        ring->setGeometry(10, 10, 20, 20);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    // The circle is drawn one pixel inside the widget, 38 wide, so its smoothed edge is not cut
    // off.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(BuildContextX::colorScheme().surface);
        p.drawEllipse(rect().adjusted(1, 1, -1, -1));
    }
};

}  // namespace

SearchPage::SearchPage(StateScope& scope, QWidget* parent) : QWidget(parent), scope_(scope) {
    setObjectName(u"searchPage"_s);
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    input_ = new SearchPageInput(scope_);
    auto* close = new SearchButton([scope = &scope_] { SearchNavigation::pop(*scope); }, true);
    close->setObjectName(u"searchPageCloseButton"_s);
    header_ = new HeaderBar(scope_, input_, {close});
    column_->addWidget(header_);

    // The paging callbacks hold a guarded pointer and do nothing once the page is gone.
    QPointer<SearchPage> self(this);
    paging_ = new SearchPaging(
        [self](int n) {
            // Local results are not loaded in pages, so reaching their end asks for nothing.
            if (!self || self->shownAudioType_ == AudioType::local) return;
            detachLogged(self->manager().loadMore(n), u"SearchPage"_s);
        },
        [self] {
            // A page that is hidden, for instance behind another one, does not refresh.
            if (self && self->isVisible()) detachLogged(self->manager().refresh(), u"SearchPage"_s);
        },
        this);
    auto* refresh = new QShortcut(QKeySequence::Refresh, this);
    connect(refresh, &QShortcut::activated, this,
            [this] { detachLogged(manager().refresh(), u"SearchPage"_s); });

    bubble_ = new SearchLoadingBubble(this);
    bubble_->hide();
    auto& watched =
        scope_.watch(searchManagerProvider, this, [this](const SearchState& s) { onState(s); });
    // Builds the first body from the state at hand instead of waiting for a change. This has to
    // come last, because onState uses the paging and the bubble created above.
    onState(watched.state());
}

SearchPage::~SearchPage() = default;

SearchManager& SearchPage::manager() const {
    return scope_.read(searchManagerProvider);
}

SearchTypeFilterBar* SearchPage::searchTypeFilterBar() const {
    return typeBar_;
}
SliverPodcastFilterBar* SearchPage::podcastFilterBar() const {
    return genreBar_;
}
SliverLocalSearchResult* SearchPage::localResults() const {
    return local_;
}
SliverRadioSearchResults* SearchPage::radioResults() const {
    return radio_;
}
SliverPodcastSearchResults* SearchPage::podcastResults() const {
    return podcasts_;
}
ErrorRetryBody* SearchPage::errorBody() const {
    return error_;
}

// At most one of the two bars exists at a time: the type bar for radio and local, the genre bar
// for podcasts. With an error body there is none and the result is null.
QWidget* SearchPage::filterBar() const {
    if (typeBar_) return typeBar_;
    return genreBar_;
}

// Removes the current body. It is hidden at once but deleted later, since the state change may
// come from a click inside it, such as the error body's retry. The guarded pointers would stay set
// until that deletion, so they are cleared by hand; showResults would otherwise feed widgets on
// their way out. Paging lets go of the old list as well.
void SearchPage::clearBody() {
    if (body_) {
        body_->hide();
        body_->deleteLater();
    }
    body_ = nullptr;
    error_ = nullptr;
    typeBar_ = nullptr;
    genreBar_ = nullptr;
    local_ = nullptr;
    radio_ = nullptr;
    podcasts_ = nullptr;
    paging_->attach(nullptr, nullptr);
}

void SearchPage::onState(const SearchState& s) {
    if (s.error) {
        showError(s);
    } else {
        showResults(s);
    }
    // An error body takes the place of the bubble even if the state is still loading. The bubble
    // is raised each time because a newly added body would otherwise lie above it.
    bubble_->setVisible(s.isLoading && !s.error);
    bubble_->raise();
    placeBubble();
}

void SearchPage::showError(const SearchState& s) {
    // The same error arriving again keeps its body, so the widget is not rebuilt under the user's
    // hand.
    if (error_ && shownError_ == s.error) return;
    clearBody();
    shownError_ = s.error;
    // With no source on record, the next good state builds a fresh body even if the source is the
    // same as before the error.
    shownAudioType_.reset();
    RetryCapsule capsule;
    capsule.id = PageIds::search;
    capsule.attempt = 1;
    capsule.autoRetry = false;
    // Captures the scope and not the page, so the retry does not rely on this page still existing.
    capsule.onRetry = [scope = &scope_] {
        detachLogged(scope->read(searchManagerProvider).refresh(), u"SearchPage"_s);
    };
    const QString message = ObjectX::localizedErrorMessage(s.error->exception);
    error_ = new ErrorRetryBody(scope_, s.error->exception, capsule, message,
                                s.stackTrace.value_or(QString()));
    body_ = error_;
    column_->addWidget(error_, 1);
}

void SearchPage::showResults(const SearchState& s) {
    // Rebuilds for the first state, after an error or on a change of source. A new query or search
    // type within radio, say, keeps both bar and list and only passes them the state below.
    if (!body_ || error_ || shownAudioType_ != s.audioType) {
        clearBody();
        shownError_.reset();
        shownAudioType_ = s.audioType;
        QWidget* bar = nullptr;
        QWidget* results = nullptr;
        switch (s.audioType) {
            case AudioType::podcast:
                bar = genreBar_ = new SliverPodcastFilterBar(scope_);
                // The list asks once when first shown; a theme or language change asks nothing.
                results = podcasts_ = new SliverPodcastSearchResults(scope_, [scope = &scope_] {
                    detachLogged(scope->read(searchManagerProvider).apply({}), u"SearchPage"_s);
                });
                break;
            case AudioType::radio:
                bar = typeBar_ = new SearchTypeFilterBar(scope_);
                results = radio_ = new SliverRadioSearchResults(scope_);
                break;
            case AudioType::local:
                bar = typeBar_ = new SearchTypeFilterBar(scope_);
                results = local_ = new SliverLocalSearchResult(scope_);
                break;
        }
        auto* body = new DefaultPageBody(bar, results);
        body_ = body;
        // The stretch of 1 gives the body all the height the header leaves.
        column_->addWidget(body, 1);
        // A result widget that is not a scroll area leaves paging detached, as clearBody left it.
        if (auto* list = qobject_cast<QAbstractScrollArea*>(results)) {
            paging_->attach(list->verticalScrollBar(), list->viewport());
        }
    }
    // Only the parts of the current body are set, so each state reaches just the bar and the list
    // on show.
    if (typeBar_) typeBar_->setSearchState(s);
    if (genreBar_) genreBar_->setGenre(s.podcastGenre);
    if (local_) local_->setSearchState(s);
    if (radio_) radio_->setSearchState(s);
    if (podcasts_) podcasts_->setSearchState(s);
}

// Centres the bubble 20 above the lower edge: in a page of 800 by 600 it goes to x = (800 - 40) /
// 2 = 380 and y = 600 - 40 - 20 = 540. It is in no layout, so each resize has to place it again.
void SearchPage::placeBubble() {
    bubble_->move((width() - bubble_->width()) / 2, height() - bubble_->height() - 20);
}

void SearchPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeBubble();
}
