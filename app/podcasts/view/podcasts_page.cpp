/*
 * Stacks a header with a title and a search button over the collection's body, and marks the page
 * as a podcast page. The body does the rest of the work, including the opening of the search.
 */
#include "podcasts/view/podcasts_page.h"

#include "common/navigation/page_audio_type.h"
#include "common/navigation/page_ids.h"
#include "common/view/controls/search_button.h"
#include "common/view/frame/header_bar.h"
#include "l10n/app_localizations.h"
#include "podcasts/view/podcasts_collection_body.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

PodcastsPage::PodcastsPage(StateScope& scope, QWidget* parent) : QWidget(parent) {
    PageAudioType::mark(this, AudioType::podcast);
    setObjectName(PageIds::podcasts);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const auto& l10n = AppLocalizations::of();
    auto* title = new QLabel(l10n.podcasts() + u' ' + l10n.collection(), this);
    // title() finds the label by this name, so the two must change together.
    title->setObjectName(u"pageTitle"_s);
    // With these flags a search already on podcasts stays as it was, and the query is kept in
    // either case.
    auto* search = new SearchButton(
        [scope = &scope] { PodcastsCollectionBody::openPodcastSearch(*scope, true, false); }, false,
        this);
    search->setObjectName(u"podcastsSearchButton"_s);
    header_ = new HeaderBar(scope, title, {search}, true, true, this);
    column->addWidget(header_);
    body_ = new PodcastsCollectionBody(scope, this);
    // The stretch gives the body the height that the header leaves over.
    column->addWidget(body_, 1);
}

QString PodcastsPage::title() const {
    const auto* label = findChild<QLabel*>(u"pageTitle"_s);
    return label ? label->text() : QString();
}
