/*
 * Maps a position in the country list to its localized name through a table of message getters. A
 * position outside the table throws instead of being clamped, since a neighbouring entry would
 * name the wrong country.
 */
#include "l10n/region_names.h"

#include "l10n/app_messages.h"

#include <stdexcept>
#include <string>
#include <type_traits>

static_assert(std::tuple_size_v<std::remove_cvref_t<decltype(AppMessages::regionMembers())>> ==
              RegionNames::count);

QString RegionNames::localize(const AppLocalizations& l10n, int position) {
    if (position < 0 || position >= count) {
        throw std::out_of_range("no country at position " + std::to_string(position));
    }
    return (l10n.*AppMessages::regionMembers()[std::size_t(position)].member)();
}
