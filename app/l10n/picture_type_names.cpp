/*
 * Looks up the localized name of a picture type by clamping its code into the table and calling
 * the message getter stored there, so no code is rejected.
 */
#include "l10n/picture_type_names.h"

#include "l10n/app_messages.h"

#include <algorithm>
#include <type_traits>

static_assert(std::tuple_size_v<std::remove_cvref_t<decltype(AppMessages::pictureTypeMembers())>> ==
              PictureTypeNames::count);

QString PictureTypeNames::localize(const AppLocalizations& l10n, int code) {
    const int index = std::clamp(code, 0, count - 1);
    return (l10n.*AppMessages::pictureTypeMembers()[std::size_t(index)].member)();
}
