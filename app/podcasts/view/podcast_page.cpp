/*
 * Shows one podcast feed by swapping its whole body between a loading, a loaded and an error
 * widget as the watched episodes state changes. Storing the genre and clearing the update mark
 * wait for the event loop, so they don't run while the page is being constructed. The wheel
 * handler adds up upward turns at the top and ends in pullToRefresh, which lets one update run at
 * a time and floats a ring over whichever body is current.
 */
#include "podcasts/view/podcast_page.h"

#include "common/data/podcast_update_capsule.h"
#include "common/navigation/page_audio_type.h"
#include "common/navigation/page_ids.h"
#include "common/navigation/routing_manager.h"
#include "common/navigation/search_port.h"
#include "common/view/build_context_x.h"
#include "common/view/controls/progress.h"
#include "common/view/controls/search_button.h"
#include "common/view/frame/adaptive_multi_layout_body.h"
#include "common/view/frame/header_bar.h"
#include "l10n/app_localizations.h"
#include "platform/async.h"
#include "platform/state/state_scope.h"
#include "player/manager/audio_progress_manager.h"
#include "podcasts/manager/podcast_clean_manager.h"
#include "podcasts/manager/podcast_genre_manager.h"
#include "podcasts/manager/podcast_short_info_manager.h"
#include "podcasts/manager/podcast_updates_manager.h"
#include "podcasts/manager/subscribed_podcasts_manager.h"
#include "podcasts/view/podcast_error_page.h"
#include "podcasts/view/podcast_loading_page.h"
#include "podcasts/view/podcast_page_control_panel.h"
#include "podcasts/view/podcast_page_header.h"
#include "podcasts/view/podcast_page_search_field.h"
#include "podcasts/view/podcast_page_title.h"
#include "podcasts/view/sliver_podcast_page_list.h"

#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <chrono>

using namespace Qt::StringLiterals;

namespace {

const QString kPodcastPageTag = u"PodcastPage"_s;

}  // namespace

PodcastPage::PodcastPage(StateScope& scope, QString feedUrl, std::optional<QString> genreName,
                         QWidget* parent)
    : QWidget(parent),
      scope_(scope),
      feedUrl_(std::move(feedUrl)),
      genreName_(std::move(genreName)) {
    PageAudioType::mark(this, AudioType::podcast);
    setObjectName(u"podcastPage"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Created before the first onEpisodes call, because show raises it. It has a parent but no
    // place in the layout, so the page positions it itself.
    refreshRing_ = new Progress(this);
    refreshRing_->setStrokeWidth(2.5);
    refreshRing_->setFixedSize(32, 32);
    refreshRing_->hide();

    episodes_ = scope.watch(episodesManagerProvider(feedUrl_), [this] { onEpisodes(); });
    missingDurations_ = scope.listen(
        audioProgressManagerProvider,
        [this](const AudioProgressState* previous, const AudioProgressState& next) {
            // Reacts to the flag turning true, or to its being true with no previous state; later
            // updates that leave it set don't repeat the toast.
            if (next.hasMissingDuration && (!previous || !previous->hasMissingDuration)) {
                BuildContextX::toast(this,
                                     AppLocalizations::of().podcastDoesNotSendEpisodeDuration(),
                                     std::nullopt, std::chrono::seconds(5));
            }
        });
    onEpisodes();
    // With the page as context the call is dropped if the page is destroyed before the event loop
    // gets to it.
    QTimer::singleShot(0, this, [this] { afterFirstFrame(); });
}

PodcastPage::~PodcastPage() {
    // Leaving the page lets the clean-up drop what was stored for podcasts only viewed. A
    // watch still active means the scope is not being torn down.
    if (episodes_.isActive())
        detachLogged(scope_.read(podcastCleanManagerProvider).clean(false), kPodcastPageTag);
}

void PodcastPage::open(StateScope& scope, const QString& feedUrl,
                       std::optional<QString> genreName) {
    // The builder keeps its own copies of the URL and genre but only the address of the scope,
    // which has to outlive it.
    scope.read(routingManagerProvider)
        .push(feedUrl, [scope = &scope, feedUrl, genreName]() -> QWidget* {
            return new PodcastPage(*scope, feedUrl, genreName);
        });
}

void PodcastPage::afterFirstFrame() {
    StateScope& scope = scope_;
    if (genreName_) {
        detachLogged(scope.read(podcastGenreManagerProvider(feedUrl_)).updateGenre(*genreName_),
                     kPodcastPageTag);
    }
    PodcastUpdateCapsule remove;
    remove.type = PodcastUpdateType::remove;
    remove.feedUrls = {feedUrl_};
    detachLogged(scope.read(podcastUpdatesManagerProvider).run(remove), kPodcastPageTag);
}

// An error wins over a value that is still held, and a value wins over loading. Each form is built
// only when it isn't the current one, so a reload that keeps its old value leaves the loaded
// widgets and their scroll position alone.
void PodcastPage::onEpisodes() {
    const auto& state = episodes_.state();
    if (state.hasValue() && !state.hasError()) {
        if (form_ != Form::loaded) show(buildLoaded(), Form::loaded);
    } else if (state.hasError()) {
        if (form_ != Form::error)
            show(new PodcastErrorPage(scope_, state.error(), state.trace(), feedUrl_), Form::error);
    } else if (form_ != Form::loading) {
        show(new PodcastLoadingPage(scope_, feedUrl_), Form::loading);
    }
}

void PodcastPage::show(QWidget* body, Form form) {
    if (body_) {
        body_->hide();
        // The swap may be set off from inside the old body, for example by its retry, so deletion
        // waits for the event loop; hiding it first keeps both bodies from showing together.
        body_->deleteLater();
    }
    form_ = form;
    body_ = body;
    layout()->addWidget(body_);
    // The new body is stacked above its older siblings and would cover the ring.
    refreshRing_->raise();
}

// The parts are kept in QPointer members, which turn null by themselves once this body is deleted
// after a switch to another form.
QWidget* PodcastPage::buildLoaded() {
    auto* page = new QWidget;
    page->setObjectName(u"podcastLoadedPage"_s);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    barTitle_ = new PodcastPageTitle(scope_, feedUrl_);
    auto* search = new SearchButton([scope = &scope_] {
        scope->read(routingManagerProvider).push(PageIds::search);
        if (auto port = SearchPort::find(scope->services())) {
            detachLogged(port->apply({.audioType = AudioType::podcast,
                                      .searchType = SearchType::podcastTitle,
                                      .run = SearchChange::Run::none}),
                         u"PodcastPage"_s);
        }
    });
    column->addWidget(new HeaderBar(scope_, barTitle_, {search}, true, true, page));

    header_ = new PodcastPageHeader(scope_, feedUrl_, std::nullopt, true);
    panel_ = new PodcastPageControlPanel(scope_, feedUrl_);
    list_ = new SliverPodcastPageList(scope_, feedUrl_, std::nullopt, false);
    list_->setObjectName(u"podcastEpisodes"_s);
    auto* plain = new PodcastPageSearchField(scope_, feedUrl_, false);
    auto* pinned = new PodcastPageSearchField(scope_, feedUrl_, true);
    column->addWidget(new AdaptiveMultiLayoutBody(header_, panel_, list_, plain, pinned, page), 1);

    // A podcast whose short info was read before it was stored reads it again.
    QTimer::singleShot(0, this, [self = QPointer(this)] {
        if (!self) return;
        StateScope& scope = self->scope_;
        const auto& info = scope.read(podcastShortInfoManagerProvider(self->feedUrl_)).state();
        // There are two levels here: isData makes the outer pointer usable, and the second test
        // asks whether the info inside it is empty.
        if (info.isData() && !*info.valueOrNull())
            scope.invalidate(podcastShortInfoManagerProvider(self->feedUrl_));
    });
    return page;
}

bool PodcastPage::pullToRefresh() {
    StateScope& scope = scope_;
    const auto* subscribed = scope.read(subscribedPodcastsManagerProvider).state().valueOrNull();
    // Subscriptions that haven't loaded count as not subscribed, and a refresh still under way
    // blocks a second one; in these cases nothing is changed.
    if (!subscribed || !subscribed->contains(feedUrl_) || refreshing_) return false;
    refreshing_ = true;
    refreshRing_->move((width() - refreshRing_->width()) / 2, HeaderBar::height + 8);
    refreshRing_->show();
    refreshRing_->raise();
    PodcastUpdateCapsule update;
    update.type = PodcastUpdateType::update;
    update.feedUrls = {feedUrl_};
    // The guard and the task are passed as parameters, not captured: a coroutine keeps its
    // parameters in its own frame, while captures would die with the temporary lambda at the first
    // suspension. The guard is tested after the wait because the page may have been closed by
    // then.
    detachLogged(
        [](QPointer<PodcastPage> self, QCoro::Task<void> running) -> QCoro::Task<void> {
            co_await std::move(running);
            if (!self) co_return;
            self->refreshing_ = false;
            self->refreshRing_->hide();
        }(QPointer(this), scope.read(podcastUpdatesManagerProvider).run(update)),
        kPodcastPageTag);
    return true;
}

void PodcastPage::wheelEvent(QWheelEvent* event) {
    // Reaches the page only when nothing under the pointer could scroll up any more.
    const int dy = event->angleDelta().y();
    // A downward or purely horizontal turn ends the pull, so upward turns before and after it
    // don't add up.
    if (dy <= 0) {
        pulled_ = 0;
        QWidget::wheelEvent(event);
        return;
    }
    // Only past the top: a wheel over the header while the episodes are scrolled does not pull.
    for (QAbstractScrollArea* area : findChildren<QAbstractScrollArea*>()) {
        const QScrollBar* bar = area->verticalScrollBar();
        if (area->isVisible() && bar->value() > bar->minimum()) {
            pulled_ = 0;
            QWidget::wheelEvent(event);
            return;
        }
    }
    // A gap of more than 600 ms starts a new pull. With the usual 120 per wheel notch, three quick
    // notches give 120 + 120 + 120 = 360 and refresh; if the third comes 700 ms after the second,
    // the sum is back at 120.
    if (!lastPull_.isValid() || lastPull_.elapsed() > 600) pulled_ = 0;
    lastPull_.restart();
    pulled_ += dy;
    event->accept();
    if (pulled_ >= pullThreshold) {
        pulled_ = 0;
        pullToRefresh();
    }
}

void PodcastPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Keeps the ring centred below the bar while it is showing: a page 900 wide puts its left edge
    // at (900 - 32) / 2 = 434.
    refreshRing_->move((width() - refreshRing_->width()) / 2, HeaderBar::height + 8);
}
