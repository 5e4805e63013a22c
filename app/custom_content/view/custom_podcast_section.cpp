/*
 * Looks up a podcast by its feed address and opens its page when the feed has episodes. The base
 * class supplies the address form, while loading and opening are passed in as functions; the
 * shorter constructor binds them to the podcast service and the router.
 */
#include "custom_content/view/custom_podcast_section.h"

#include "common/navigation/routing_manager.h"
#include "common/navigation/shell_pages.h"
#include "l10n/app_localizations.h"
#include "platform/lazy_service.h"
#include "platform/state/state_scope.h"
#include "podcasts/service/podcast_service.h"

#include <QPointer>

CustomPodcastSection::CustomPodcastSection(StateScope& scope, QWidget* parent)
    : CustomPodcastSection(
          [podcasts = LazyService<PodcastService>::in(scope.services())](QString feedUrl) {
              return podcasts->findEpisodes(feedUrl, false);
          },
          [s = &scope](const QString& feedUrl) { openPodcastPage(*s, feedUrl); }, parent) {}

CustomPodcastSection::CustomPodcastSection(Load load, Open open, QWidget* parent)
    : UrlLookupSection(AppLocalizations::of().podcastFeedUrl(), parent),
      load_(std::move(load)),
      open_(std::move(open)) {}

void CustomPodcastSection::openPodcastPage(StateScope& scope, const QString& feedUrl) {
    ShellPages* pages = ShellPages::find(scope.services());
    RoutingManager* routing = routingManagerIn(scope);
    // All three are needed to show the page, so without any one of them the call does nothing.
    if (!pages || !pages->podcasts.page || !routing) return;
    auto page = pages->podcasts.page;
    // The address serves both as the page's id and as the argument to build it.
    routing->push(feedUrl, [page, feedUrl] { return page(feedUrl); });
}

// A returned text is the message for the user; nullopt means success. An exception from loading
// passes on to the caller.
QCoro::Task<std::optional<QString>> CustomPodcastSection::lookup(QString url) {
    QPointer<CustomPodcastSection> alive(this);
    auto loading = load_(url);
    const QList<Audio> episodes = co_await std::move(loading);
    if (episodes.isEmpty()) co_return AppLocalizations::of().noPodcastFound();
    // Opens nothing if the section was destroyed while the feed loaded, since open_ is its member.
    if (alive) open_(url);
    co_return std::nullopt;
}
