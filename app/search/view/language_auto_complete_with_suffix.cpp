#include "search/view/language_auto_complete_with_suffix.h"

#include "platform/async.h"
#include "platform/state/state_scope.h"
#include "search/manager/search_manager.h"
#include "search/view/audio_type_filter_button.h"
#include "search/view/search_settings.h"
#include "settings/service/preference_keys.h"

using namespace Qt::StringLiterals;

namespace {
LanguageAutoComplete::Params languageSuffixParams() {
    LanguageAutoComplete::Params p;
    p.favoriteLanguageCodes = SearchSettings::stringSet(PreferenceKeys::favLanguageCodes);
    p.value = StateScope::root().read(searchManagerProvider).state().language;
    p.onSelected = [](const SimpleLanguage& l) { LanguageAutoCompleteWithSuffix::choose(l); };
    p.addFavorite = [](const SimpleLanguage& l) {
        SearchSettings::addToList(PreferenceKeys::favLanguageCodes, l.code);
    };
    p.removeFavorite = [](const SimpleLanguage& l) {
        SearchSettings::removeFromList(PreferenceKeys::favLanguageCodes, l.code);
    };
    p.field.dense = false;
    p.field.filled = true;
    p.field.autofocus = false;
    p.field.suffix = AudioTypeFilterButton::create(OverlayMode::popup);
    return p;
}
}  // namespace

LanguageAutoCompleteWithSuffix::LanguageAutoCompleteWithSuffix(QWidget* parent)
    : LanguageAutoComplete(languageSuffixParams(), parent) {
    setObjectName(u"languageAutoCompleteWithSuffix"_s);
    SearchSettings::watchSet(
        PreferenceKeys::favLanguageCodes, this,
        [this](const QSet<QString>& codes) { setFavoriteLanguageCodes(codes); });
}

void LanguageAutoCompleteWithSuffix::choose(const SimpleLanguage& language) {
    auto& manager = StateScope::root().read(searchManagerProvider);
    manager.setLanguage(language);
    detachLogged(manager.search(false, false), u"LanguageAutoCompleteWithSuffix"_s);
    SearchSettings::setString(PreferenceKeys::lastLanguageCode, language.code);
}
