/*
 * Serves genre names and labels from one table that pairs each message key with its getter. Lookup
 * by index passes through a checked accessor that throws, while lookup by name scans the table and
 * reports a miss as an empty optional.
 */
#include "l10n/podcast_genre_names.h"

#include "l10n/app_messages.h"

#include <stdexcept>
#include <string>
#include <type_traits>

static_assert(
    std::tuple_size_v<std::remove_cvref_t<decltype(AppMessages::podcastGenreMembers())>> ==
    PodcastGenreNames::count);

namespace {

constexpr std::u16string_view suffix = u"XXXPodcastIndexOnly";

std::u16string_view genreName(const AppMessages::FamilyMember& entry) {
    // Cuts by length alone, so each key in the table must end with the suffix:
    // "howToXXXPodcastIndexOnly" loses 19 characters and leaves "howTo".
    return entry.key.substr(0, entry.key.size() - suffix.size());
}

const AppMessages::FamilyMember& at(int index) {
    if (index < 0 || index >= PodcastGenreNames::count) {
        throw std::out_of_range("no podcast genre at index " + std::to_string(index));
    }
    return AppMessages::podcastGenreMembers()[std::size_t(index)];
}

}  // namespace

QString PodcastGenreNames::name(int index) {
    const std::u16string_view genre = genreName(at(index));
    return QString::fromUtf16(genre.data(), qsizetype(genre.size()));
}

QString PodcastGenreNames::localize(const AppLocalizations& l10n, int index) {
    return (l10n.*at(index).member)();
}

std::optional<QString> PodcastGenreNames::localize(const AppLocalizations& l10n, QStringView name) {
    for (const AppMessages::FamilyMember& entry : AppMessages::podcastGenreMembers()) {
        const std::u16string_view genre = genreName(entry);
        // The comparison is case-sensitive: "howTo" matches, "howto" does not.
        if (name == QStringView(genre.data(), qsizetype(genre.size())))
            return (l10n.*entry.member)();
    }
    return std::nullopt;
}
