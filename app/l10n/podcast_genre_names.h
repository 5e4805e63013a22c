#pragma once

#include "l10n/app_localizations.h"

#include <QStringView>

#include <optional>

// The names of the 94 genres that only the Podcast Index directory offers, in the order of the
// podcast genre list (astronomy ... wrestling). A genre's message key is its name followed by
// "XXXPodcastIndexOnly"; the name itself, as the genre list and the directory know it, has no
// suffix. The top genres and "all" have plain messages of their own (arts, business, ...).
class PodcastGenreNames {
public:
    static constexpr int count = 94;

    // The genre's name at `index` ("astronomy", "howTo", "tV"). Throws std::out_of_range
    // outside 0 to 93.
    static QString name(int index);
    // The genre's label at `index` in the table's language.
    static QString localize(const AppLocalizations& l10n, int index);
    // The label of the genre with this name, or nothing when it is not one of the 94.
    static std::optional<QString> localize(const AppLocalizations& l10n, QStringView name);
};
