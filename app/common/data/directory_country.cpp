/*
 * Answers name, code and lookup questions about countries from one compile-time table. The rows
 * and the enum expand from the same macro list, so a country's enum number is also its row index:
 * `name` and `code` index the table directly, while `fromCode` scans it and turns the matching
 * index back into a value. Nothing here changes after it is built, so calls need no particular
 * order.
 */
#include "common/data/directory_country.h"

namespace {
struct DirectoryCountryRow {
    const char16_t* name;
    const char16_t* code;
};

// In the row macro, #value turns the identifier into text, and the adjacent u"" makes the joined
// literal UTF-16: afghanistan gives {u"afghanistan", u"af"}. Renaming a table entry therefore also
// changes what `name` returns.
constexpr std::array<DirectoryCountryRow, DirectoryCountries::count> directoryCountryRows{{
#define TAVELUNE_DIRECTORY_COUNTRY_ROW(value, code) {u"" #value, u"" code},
    TAVELUNE_DIRECTORY_COUNTRY_TABLE(TAVELUNE_DIRECTORY_COUNTRY_ROW)
#undef TAVELUNE_DIRECTORY_COUNTRY_ROW
}};
}  // namespace

const std::array<DirectoryCountry, DirectoryCountries::count>& DirectoryCountries::all() {
    // Filled on the first call, exactly once even when threads race for it; later calls return a
    // reference to the same array. The cast from index to value works because the enum numbers run
    // from 0 without gaps.
    static const std::array<DirectoryCountry, count> values = [] {
        std::array<DirectoryCountry, count> a{};
        for (std::size_t i = 0; i < count; ++i) a[i] = DirectoryCountry(i);
        return a;
    }();
    return values;
}

QString DirectoryCountries::name(DirectoryCountry country) {
    // at() throws std::out_of_range for a number cast from outside the table instead of reading
    // past its end.
    return QString::fromUtf16(directoryCountryRows.at(std::size_t(country)).name);
}

QString DirectoryCountries::code(DirectoryCountry country) {
    return QString::fromUtf16(directoryCountryRows.at(std::size_t(country)).code);
}

std::optional<DirectoryCountry> DirectoryCountries::fromCode(const QString& code) {
    // `none` has no code, so without this check an empty text would match its row and give `none`
    // instead of an absent result.
    if (code.isEmpty()) return std::nullopt;
    for (std::size_t i = 0; i < count; ++i) {
        // Ignoring case lets "AF" match the stored "af" in row 1 and return afghanistan. The first
        // match wins, so codes have to stay unique in the table.
        if (code.compare(QString::fromUtf16(directoryCountryRows[i].code), Qt::CaseInsensitive) ==
            0) {
            return DirectoryCountry(i);
        }
    }
    return std::nullopt;
}
