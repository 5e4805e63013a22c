/*
 * Builds one key from the feed URL and invalidates that member in each listed family.
 */
#include "podcasts/manager/podcast_feed_managers.h"

#include "platform/state/state_scope.h"

using namespace Qt::StringLiterals;

void invalidatePodcastFeedManagers(StateScope& scope, const QString& feedUrl) {
    // Plain strings, unchecked by the compiler: a renamed provider must be renamed here too.
    static const QString families[] = {
        u"episodesManagerProvider"_s,
        u"podcastShortInfoManagerProvider"_s,
        u"podcastGenreManagerProvider"_s,
    };
    const FamilyKey key(feedUrl);
    for (const QString& family : families) scope.invalidateMember(family, key);
}
