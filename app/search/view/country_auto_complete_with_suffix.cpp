#include "search/view/country_auto_complete_with_suffix.h"

#include "platform/async.h"
#include "platform/state/state_scope.h"
#include "search/manager/search_manager.h"
#include "search/view/audio_type_filter_button.h"
#include "search/view/search_settings.h"
#include "settings/service/preference_keys.h"

using namespace Qt::StringLiterals;

namespace {
CountryAutoComplete::Params countrySuffixParams() {
    CountryAutoComplete::Params p;
    const QSet<QString> favourites = SearchSettings::stringSet(PreferenceKeys::favCountryCodes);
    p.favoriteCountryCodes = favourites;
    p.countries = CountryAutoComplete::favoritesFirst(favourites);
    p.value = StateScope::root().read(searchManagerProvider).state().country;
    p.onSelected = [](DirectoryCountry c) { CountryAutoCompleteWithSuffix::choose(c); };
    p.addFavorite = [](DirectoryCountry c) {
        SearchSettings::addToList(PreferenceKeys::favCountryCodes, DirectoryCountries::code(c));
    };
    p.removeFavorite = [](DirectoryCountry c) {
        SearchSettings::removeFromList(PreferenceKeys::favCountryCodes,
                                       DirectoryCountries::code(c));
    };
    p.field.dense = false;
    p.field.autofocus = false;
    p.field.suffix = AudioTypeFilterButton::create(OverlayMode::popup);
    return p;
}
}  // namespace

CountryAutoCompleteWithSuffix::CountryAutoCompleteWithSuffix(QWidget* parent)
    : CountryAutoComplete(countrySuffixParams(), parent) {
    setObjectName(u"countryAutoCompleteWithSuffix"_s);
    SearchSettings::watchSet(
        PreferenceKeys::favCountryCodes, this,
        [this](const QSet<QString>& codes) { setFavoriteCountryCodes(codes); });
}

void CountryAutoCompleteWithSuffix::choose(DirectoryCountry country) {
    auto& manager = StateScope::root().read(searchManagerProvider);
    manager.setCountry(country);
    SearchSettings::setString(PreferenceKeys::lastCountryCode, DirectoryCountries::code(country));
    detachLogged(manager.search(false, false), u"CountryAutoCompleteWithSuffix"_s);
}
