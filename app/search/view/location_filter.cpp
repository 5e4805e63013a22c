/*
 * Builds one of two pickers, chosen once at construction from the directory setting, with the same
 * field measures for both. The picker starts from the search state and the stored favourites, and
 * its callbacks lead to the static choose methods. Those close the surrounding dialog first, then
 * request the search and store the chosen code.
 */
#include "search/view/location_filter.h"

#include "common/data/languages.h"
#include "common/data/preference_keys.h"
#include "common/view/build_context_x.h"
#include "common/view/pickers/country_auto_complete.h"
#include "common/view/pickers/language_auto_complete.h"
#include "platform/async.h"
#include "platform/state/state_scope.h"
#include "search/manager/search_manager.h"
#include "search/view/search_settings.h"

#include <QPointer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

LocationFilter::LocationFilter(StateScope& scope, int width, QWidget* parent) : QWidget(parent) {
    setObjectName(u"locationFilter"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    const SearchState& state = scope.read(searchManagerProvider).state();
    PickerFieldParams field;
    field.width = width;
    // This is the class constant, which hides QWidget::height().
    field.height = height;
    field.dense = true;
    field.autofocus = true;
    // Within the height of 34, a padding of 9 above and below leaves 16 for the content, and 11
    // leaves 12.
    const int vertical = SearchSettings::useVerdelTheme(scope) ? 9 : 11;
    field.contentPadding = QMargins(15, vertical, 15, vertical);
    // Closing the dialog may destroy the filter while a callback can still run. The guarded
    // pointer then turns null, and the choose methods take a null context as nothing to close.
    QPointer<LocationFilter> self(this);
    languagePicker_ = SearchSettings::usePodcastIndex(scope);
    if (languagePicker_) {
        LanguageAutoComplete::Params p;
        p.favoriteLanguageCodes =
            SearchSettings::stringSet(scope, PreferenceKeys::favLanguageCodes);
        p.value = state.language;
        p.onSelected = [scope = &scope, self](const SimpleLanguage& l) {
            chooseLanguage(*scope, self, l.code);
        };
        p.addFavorite = [scope = &scope](const SimpleLanguage& l) {
            SearchSettings::addToList(*scope, PreferenceKeys::favLanguageCodes, l.code);
        };
        p.removeFavorite = [scope = &scope](const SimpleLanguage& l) {
            SearchSettings::removeFromList(*scope, PreferenceKeys::favLanguageCodes, l.code);
        };
        p.field = field;
        picker_ = new LanguageAutoComplete(std::move(p), this);
    } else {
        CountryAutoComplete::Params p;
        const QSet<QString> favourites =
            SearchSettings::stringSet(scope, PreferenceKeys::favCountryCodes);
        p.favoriteCountryCodes = favourites;
        // The favourites are used twice: here for the order of the list, above for the codes
        // marked as starred.
        p.countries = CountryAutoComplete::favoritesFirst(favourites);
        p.value = state.country;
        p.onSelected = [scope = &scope, self](DirectoryCountry c) {
            chooseCountry(*scope, self, int(c));
        };
        p.addFavorite = [scope = &scope](DirectoryCountry c) {
            SearchSettings::addToList(*scope, PreferenceKeys::favCountryCodes,
                                      DirectoryCountries::code(c));
        };
        p.removeFavorite = [scope = &scope](DirectoryCountry c) {
            SearchSettings::removeFromList(*scope, PreferenceKeys::favCountryCodes,
                                           DirectoryCountries::code(c));
        };
        p.field = field;
        picker_ = new CountryAutoComplete(std::move(p), this);
    }
    column->addWidget(picker_);
}

// The country travels as a plain int, so the header needs no country type; the value must be one
// of DirectoryCountry. After the pop only the scope and the local c are used, because the context
// may be going away.
void LocationFilter::chooseCountry(StateScope& scope, QWidget* context, int country) {
    const auto c = static_cast<DirectoryCountry>(country);
    if (context) BuildContextX::pop(context);
    auto searching = scope.read(searchManagerProvider).chooseCountry(c);
    SearchSettings::setString(scope, PreferenceKeys::lastCountryCode, DirectoryCountries::code(c));
    detachLogged(std::move(searching), u"LocationFilter"_s);
}

// Turns the code back into a full language by scanning the default list; with a duplicate code the
// last entry would win. The look-up comes before the pop, so an unknown code changes nothing: the
// dialog stays open, no search starts and no preference is written.
void LocationFilter::chooseLanguage(StateScope& scope, QWidget* context, const QString& code) {
    std::optional<SimpleLanguage> language;
    for (const SimpleLanguage& l : Languages::defaultLanguages()) {
        if (l.code == code) language = l;
    }
    if (!language) return;
    if (context) BuildContextX::pop(context);
    // The search is requested before the preference is written, and its task is kept until both
    // are done.
    auto searching = scope.read(searchManagerProvider).chooseLanguage(language);
    SearchSettings::setString(scope, PreferenceKeys::lastLanguageCode, code);
    detachLogged(std::move(searching), u"LocationFilter"_s);
}
