#pragma once

#include <QString>

class AppLocalizations;

// Which text of an episode the search text of an episode list is matched against.
enum class PodcastEpisodeFilter { title, description };

QString localize(PodcastEpisodeFilter filter, const AppLocalizations& l10n);
