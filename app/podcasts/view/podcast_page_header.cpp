/*
 * Builds the head of a podcast page from two watched sources, the stored short info and the stored
 * genre. A change in either one throws the whole inner header away and builds a new one, so no
 * part is updated in place. Taps on the artist or the genre hand a podcast search to the search
 * port and then push the search page. The tap handlers are static and may outlive the widget, so
 * they work on the scope and a guarded page pointer.
 */
#include "podcasts/view/podcast_page_header.h"

#include "common/data/podcast_genre.h"
#include "common/navigation/page_ids.h"
#include "common/navigation/routing_manager.h"
#include "common/navigation/search_port.h"
#include "common/view/cards/audio_page_header.h"
#include "common/view/cards/audio_page_header_html_description.h"
#include "l10n/app_localizations.h"
#include "platform/async.h"
#include "platform/logger.h"
#include "platform/state/state_scope.h"
#include "podcasts/manager/podcast_load_genres_manager.h"
#include "podcasts/view/podcast_page_image.h"

#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QString kPodcastHeaderTag = u"PodcastPageHeader"_s;

void podcastHeaderOpenSearch(StateScope& scope) {
    scope.read(routingManagerProvider).push(PageIds::search);
}

}  // namespace

PodcastPageHeader::PodcastPageHeader(StateScope& scope, QString feedUrl,
                                     std::optional<QString> title, bool showFallBack,
                                     QWidget* parent)
    : QWidget(parent),
      scope_(scope),
      feedUrl_(std::move(feedUrl)),
      title_(std::move(title)),
      showFallBack_(showFallBack) {
    setObjectName(u"podcastPageHeader"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    info_ = scope.watch(podcastShortInfoManagerProvider(feedUrl_), [this] { rebuild(); });
    genre_ = scope.watch(podcastGenreManagerProvider(feedUrl_), [this] { rebuild(); });
    rebuild();
}

QString PodcastPageHeader::genreLabel() const {
    // Three cases fall through to the general label: the genre is not loaded, none is stored, or
    // the stored one is empty. The double dereference below is valid only after all three checks.
    const auto* genre = genre_.state().valueOrNull();
    if (genre && *genre && !(*genre)->isEmpty()) return **genre;
    return AppLocalizations::of().podcast();
}

void PodcastPageHeader::rebuild() {
    // The old header is hidden at once, so the layout gives it no room beside the new one.
    // deleteLater() lets a handler of the old header that is still running finish first.
    if (header_) {
        header_->hide();
        header_->deleteLater();
    }
    const auto* stored = info_.state().valueOrNull();
    const std::optional<PodcastShortInfo> info = stored ? *stored : std::nullopt;
    AudioPageHeader::Params params;
    // A title handed to the constructor wins over the stored name, even after the info arrives.
    // With neither, the title stays as Params sets it.
    if (title_) {
        params.title = *title_;
    } else if (info && info->name) {
        params.title = *info->name;  // plain text, decoded where it entered
    }
    params.image =
        new PodcastPageImage(scope_, info ? info->imageUrl : std::nullopt, showFallBack_);
    // Label, artist, description and both tap handlers need the stored info. Before it arrives the
    // header has only its image and title, and the rebuild on arrival adds the rest.
    if (info) {
        params.label = genreLabel();
        params.subTitle = info->artist.value_or(QString());
        // onGenreTap() suspends while the genres load, and the page can be deleted meanwhile. The
        // callback therefore captures no `this`; the scope must outlive the task.
        QPointer<QWidget> self(this);
        StateScope* scope = &scope_;
        params.onLabelTap = [scope, self](const QString& text) {
            detachLogged(onGenreTap(*scope, self, text), kPodcastHeaderTag);
        };
        params.onSubTitleTap = [scope](const QString& artist) { onArtistTap(*scope, artist); };
        if (info->description && !info->description->isEmpty()) {
            params.description = new AudioPageHeaderHtmlDescription(*info->description,
                                                                    info->name.value_or(QString()));
        }
    }
    header_ = new AudioPageHeader(std::move(params), this);
    layout()->addWidget(header_);
}

void PodcastPageHeader::onArtistTap(StateScope& scope, const QString& artist) {
    // The search is started but not awaited. Without a search port the page opens all the same,
    // just with no new search applied.
    if (auto search = SearchPort::find(scope.services())) {
        detachLogged(search->apply({.audioType = AudioType::podcast,
                                    .query = std::optional<QString>(artist)}),
                     kPodcastHeaderTag);
    }
    podcastHeaderOpenSearch(scope);
}

QCoro::Task<void> PodcastPageHeader::onGenreTap(StateScope& scope, QPointer<QWidget> page,
                                                QString text) {
    QList<PodcastGenre> genres;
    try {
        auto loading = scope.future(podcastLoadGenresManagerProvider);
        genres = co_await std::move(loading);
    } catch (...) {
        // Without the directory's genres the text itself is searched.
        Logger::w(u"No podcast genres to match \""_s + text + u"\""_s, kPodcastHeaderTag);
    }
    // Both sides are lowered, so a tapped "True Crime" equals a label "true crime". The first
    // match in the list's order wins; an empty list after a failed load leaves no match, and the
    // text is searched.
    const QString wanted = text.toLower();
    const auto& l10n = AppLocalizations::of();
    std::optional<PodcastGenre> match;
    for (PodcastGenre genre : genres) {
        if (PodcastGenreX::localize(l10n, genre).toLower() == wanted ||
            PodcastGenreX::id(genre).toLower() == wanted ||
            PodcastGenreX::name(genre).toLower() == wanted) {
            match = genre;
            break;
        }
    }
    if (!match) {
        onArtistTap(scope, text);
    } else if (auto search = SearchPort::find(scope.services())) {
        detachLogged(search->apply({.audioType = AudioType::podcast, .podcastGenre = *match}),
                     kPodcastHeaderTag);
    }
    // The page may be gone by then: open the search page only from a page still shown.
    QTimer::singleShot(genreTapDelay, [page, scope = &scope] {
        if (page) podcastHeaderOpenSearch(*scope);
    });
}
