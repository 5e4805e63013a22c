/*
 * Prepares the country picker's parameters from the stored favourites and the search state, then
 * hands them to the base class. Afterwards a watch passes changed favourites to the picker.
 * Choices go through the static choose, which updates the search and the stored country.
 */
#include "search/view/country_auto_complete_with_suffix.h"

#include "common/data/preference_keys.h"
#include "platform/async.h"
#include "platform/state/state_scope.h"
#include "search/manager/search_manager.h"
#include "search/view/audio_type_filter_button.h"
#include "search/view/search_settings.h"

using namespace Qt::StringLiterals;

namespace {
// A free function because it runs before the base constructor, when the picker can't be used yet.
// Its callbacks keep the scope's address, so the scope must outlive the picker.
CountryAutoComplete::Params countrySuffixParams(StateScope& scope) {
    CountryAutoComplete::Params p;
    const QSet<QString> favourites =
        SearchSettings::stringSet(scope, PreferenceKeys::favCountryCodes);
    p.favoriteCountryCodes = favourites;
    p.countries = CountryAutoComplete::favoritesFirst(favourites);
    p.value = scope.read(searchManagerProvider).state().country;
    p.onSelected = [scope = &scope](DirectoryCountry c) {
        CountryAutoCompleteWithSuffix::choose(*scope, c);
    };
    p.addFavorite = [scope = &scope](DirectoryCountry c) {
        SearchSettings::addToList(*scope, PreferenceKeys::favCountryCodes,
                                  DirectoryCountries::code(c));
    };
    p.removeFavorite = [scope = &scope](DirectoryCountry c) {
        SearchSettings::removeFromList(*scope, PreferenceKeys::favCountryCodes,
                                       DirectoryCountries::code(c));
    };
    p.field.dense = false;
    p.field.autofocus = false;
    // Made without a parent, as the picker that will hold it doesn't exist yet.
    p.field.suffix = AudioTypeFilterButton::create(scope, OverlayMode::popup);
    return p;
}
}  // namespace

CountryAutoCompleteWithSuffix::CountryAutoCompleteWithSuffix(StateScope& scope, QWidget* parent)
    : CountryAutoComplete(countrySuffixParams(scope), parent) {
    setObjectName(u"countryAutoCompleteWithSuffix"_s);
    // The set given in the parameters is a snapshot; without this watch, later stars would not
    // reach the picker.
    SearchSettings::watchSet(
        scope, PreferenceKeys::favCountryCodes, this,
        [this](const QSet<QString>& codes) { setFavoriteCountryCodes(codes); });
}

// The search is requested first and held in a local while the country code is stored. It is then
// moved into detachLogged, so nothing here waits for its end.
void CountryAutoCompleteWithSuffix::choose(StateScope& scope, DirectoryCountry country) {
    auto searching = scope.read(searchManagerProvider).chooseCountry(country);
    SearchSettings::setString(scope, PreferenceKeys::lastCountryCode,
                              DirectoryCountries::code(country));
    detachLogged(std::move(searching), u"CountryAutoCompleteWithSuffix"_s);
}
