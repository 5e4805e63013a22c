/*
 * Loads the podcast genres once, on construction, and offers them as chips. The shown_ state goes
 * from the ring to either chips or nothing, and rebuild draws whichever applies. A click only
 * informs the search manager; the selected chip changes when setGenre is called with the new
 * genre.
 */
#include "search/view/sliver_podcast_filter_bar.h"

#include "common/view/cards/common_control_panel.h"
#include "common/view/controls/progress.h"
#include "l10n/app_localizations.h"
#include "platform/async.h"
#include "platform/logger.h"
#include "platform/state/state_scope.h"
#include "search/manager/search_manager.h"
#include "search/service/search_sources.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>

using namespace Qt::StringLiterals;

SliverPodcastFilterBar::SliverPodcastFilterBar(StateScope& scope, QWidget* parent)
    : QWidget(parent), scope_(scope) {
    setObjectName(u"podcastFilterBar"_s);
    row_ = new QHBoxLayout(this);
    row_->setContentsMargins(0, 0, 0, 0);
    rebuild();
    QPointer<SliverPodcastFilterBar> self(this);
    auto sources = SearchSources::in(scope.services());
    // The lambda captures nothing and takes its values as parameters: these are copied into the
    // coroutine and outlive the suspension, whereas captures would die with the temporary lambda.
    // The shared pointer keeps the sources alive during the load.
    [](std::shared_ptr<SearchSources> sources,
       QPointer<SliverPodcastFilterBar> self) -> QCoro::Task<void> {
        try {
            QList<PodcastGenre> genres = co_await sources->loadPodcastGenres();
            // The bar may have been destroyed during the wait, so self is tested before any member
            // is touched, here and after a failure.
            if (!self) co_return;
            self->genres_ = std::move(genres);
            self->shown_ = Shown::chips;
        } catch (const std::exception& e) {
            Logger::w(QString::fromUtf8(e.what()), u"SliverPodcastFilterBar"_s);
            if (!self) co_return;
            self->shown_ = Shown::nothing;
        }
        self->rebuild();
    }(sources, self);
}

void SliverPodcastFilterBar::setGenre(PodcastGenre genre) {
    if (genre_ == genre) return;
    genre_ = genre;
    // While the ring shows, or after a failure, the genre is only remembered; chips built later
    // pick it up from genre_.
    if (shown_ == Shown::chips) rebuild();
}

void SliverPodcastFilterBar::rebuild() {
    // The old chips may be the sender of the choice that led here.
    if (content_) {
        content_->hide();
        content_->deleteLater();
    }
    // Both pointers are cleared before the switch, since the nothing case returns early and must
    // not leave them at a widget about to be deleted.
    content_ = nullptr;
    panel_ = nullptr;
    switch (shown_) {
        case Shown::loading: {
            auto* ring = new Progress(this);
            ring->setFixedSize(20, 20);
            content_ = ring;
            break;
        }
        case Shown::nothing:
            return;
        case Shown::chips: {
            const AppLocalizations& l10n = AppLocalizations::of();
            QList<QWidget*> chips;
            QList<bool> selected;
            for (PodcastGenre g : genres_) {
                chips << new QLabel(PodcastGenreX::localize(l10n, g));
                // Without a chosen genre the optional equals no entry, so no chip is selected.
                selected << (genre_ == g);
            }
            panel_ = new CommonControlPanel(
                chips, selected, [this](int index) { choose(index); }, this);
            content_ = panel_;
            break;
        }
    }
    row_->addWidget(content_);
}

void SliverPodcastFilterBar::choose(int index) {
    // The index is a position in genres_, the list the chips were built from in the same order.
    if (index < 0 || index >= genres_.size()) return;
    detachLogged(scope_.read(searchManagerProvider).chooseGenre(genres_.at(index)),
                 u"SliverPodcastFilterBar"_s);
}
