/*
 * Builds the waiting form of a podcast page from the same bar and multi-layout body that frame the
 * error form. Nothing here watches the episodes, so the owner has to replace the widget once they
 * arrive or fail.
 */
#include "podcasts/view/podcast_loading_page.h"

#include "common/view/controls/progress.h"
#include "common/view/frame/adaptive_multi_layout_body.h"
#include "common/view/frame/header_bar.h"
#include "l10n/app_localizations.h"
#include "podcasts/view/podcast_page_header.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

PodcastLoadingPage::PodcastLoadingPage(StateScope& scope, const QString& feedUrl, QWidget* parent)
    : QWidget(parent) {
    setObjectName(u"podcastLoadingPage"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new HeaderBar(scope, nullptr, {}, true, true, this));
    header_ =
        new PodcastPageHeader(scope, feedUrl, AppLocalizations::of().loadingPodcastFeed(), false);
    auto* ring = new Progress;
    ring->setStrokeWidth(3);
    // Fills the slot of the episode list, so that the ring is centred in it at its own size and
    // not stretched.
    auto* holder = new QWidget;
    auto* holderColumn = new QVBoxLayout(holder);
    holderColumn->setContentsMargins(5, 5, 5, 5);
    holderColumn->addWidget(ring, 0, Qt::AlignCenter);
    column->addWidget(new AdaptiveMultiLayoutBody(header_, nullptr, holder, nullptr, nullptr, this),
                      1);
}
