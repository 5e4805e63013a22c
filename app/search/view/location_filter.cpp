#include "search/view/location_filter.h"

#include "common/data/languages.h"
#include "common/view/build_context_x.h"
#include "common/view/pickers/country_auto_complete.h"
#include "common/view/pickers/language_auto_complete.h"
#include "platform/async.h"
#include "platform/state/state_scope.h"
#include "search/manager/search_manager.h"
#include "search/view/search_settings.h"
#include "settings/service/preference_keys.h"

#include <QPointer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

LocationFilter::LocationFilter(int width, QWidget* parent) : QWidget(parent) {
    setObjectName(u"locationFilter"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    const SearchState& state = StateScope::root().read(searchManagerProvider).state();
    PickerFieldParams field;
    field.width = width;
    field.height = height;
    field.dense = true;
    field.autofocus = true;
    const int vertical = SearchSettings::useVerdelTheme() ? 9 : 11;
    field.contentPadding = QMargins(15, vertical, 15, vertical);
    QPointer<LocationFilter> self(this);
    languagePicker_ = SearchSettings::usePodcastIndex();
    if (languagePicker_) {
        LanguageAutoComplete::Params p;
        p.favoriteLanguageCodes = SearchSettings::stringSet(PreferenceKeys::favLanguageCodes);
        p.value = state.language;
        p.onSelected = [self](const SimpleLanguage& l) { chooseLanguage(self, l.code); };
        p.addFavorite = [](const SimpleLanguage& l) {
            SearchSettings::addToList(PreferenceKeys::favLanguageCodes, l.code);
        };
        p.removeFavorite = [](const SimpleLanguage& l) {
            SearchSettings::removeFromList(PreferenceKeys::favLanguageCodes, l.code);
        };
        p.field = field;
        picker_ = new LanguageAutoComplete(std::move(p), this);
    } else {
        CountryAutoComplete::Params p;
        const QSet<QString> favourites = SearchSettings::stringSet(PreferenceKeys::favCountryCodes);
        p.favoriteCountryCodes = favourites;
        p.countries = CountryAutoComplete::favoritesFirst(favourites);
        p.value = state.country;
        p.onSelected = [self](DirectoryCountry c) { chooseCountry(self, int(c)); };
        p.addFavorite = [](DirectoryCountry c) {
            SearchSettings::addToList(PreferenceKeys::favCountryCodes, DirectoryCountries::code(c));
        };
        p.removeFavorite = [](DirectoryCountry c) {
            SearchSettings::removeFromList(PreferenceKeys::favCountryCodes,
                                           DirectoryCountries::code(c));
        };
        p.field = field;
        picker_ = new CountryAutoComplete(std::move(p), this);
    }
    column->addWidget(picker_);
}

void LocationFilter::chooseCountry(QWidget* context, int country) {
    const auto c = static_cast<DirectoryCountry>(country);
    if (context) BuildContextX::pop(context);
    auto& manager = StateScope::root().read(searchManagerProvider);
    manager.setCountry(c);
    SearchSettings::setString(PreferenceKeys::lastCountryCode, DirectoryCountries::code(c));
    detachLogged(manager.search(true, false), u"LocationFilter"_s);
}

void LocationFilter::chooseLanguage(QWidget* context, const QString& code) {
    std::optional<SimpleLanguage> language;
    for (const SimpleLanguage& l : Languages::defaultLanguages()) {
        if (l.code == code) language = l;
    }
    if (!language) return;
    if (context) BuildContextX::pop(context);
    auto& manager = StateScope::root().read(searchManagerProvider);
    manager.setLanguage(language);
    SearchSettings::setString(PreferenceKeys::lastLanguageCode, code);
    detachLogged(manager.search(false, false), u"LocationFilter"_s);
}
