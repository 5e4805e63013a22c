/*
 * Prepares the language picker's parameters from the stored favourites and the search state before
 * the base class is built, then follows changes of the favourites through a watch. The picker's
 * callbacks write stars to the preferences and send choices through the static choose.
 */
#include "search/view/language_auto_complete_with_suffix.h"

#include "common/data/preference_keys.h"
#include "platform/async.h"
#include "platform/state/state_scope.h"
#include "search/manager/search_manager.h"
#include "search/view/audio_type_filter_button.h"
#include "search/view/search_settings.h"

using namespace Qt::StringLiterals;

namespace {
// Runs before the picker exists, so the callbacks capture the scope's address instead of the
// picker. The scope must therefore live as long as they can be called.
LanguageAutoComplete::Params languageSuffixParams(StateScope& scope) {
    LanguageAutoComplete::Params p;
    p.favoriteLanguageCodes = SearchSettings::stringSet(scope, PreferenceKeys::favLanguageCodes);
    p.value = scope.read(searchManagerProvider).state().language;
    p.onSelected = [scope = &scope](const SimpleLanguage& l) {
        LanguageAutoCompleteWithSuffix::choose(*scope, l);
    };
    p.addFavorite = [scope = &scope](const SimpleLanguage& l) {
        SearchSettings::addToList(*scope, PreferenceKeys::favLanguageCodes, l.code);
    };
    p.removeFavorite = [scope = &scope](const SimpleLanguage& l) {
        SearchSettings::removeFromList(*scope, PreferenceKeys::favLanguageCodes, l.code);
    };
    p.field.dense = false;
    p.field.filled = true;
    p.field.autofocus = false;
    p.field.suffix = AudioTypeFilterButton::create(scope, OverlayMode::popup);
    return p;
}
}  // namespace

LanguageAutoCompleteWithSuffix::LanguageAutoCompleteWithSuffix(StateScope& scope, QWidget* parent)
    : LanguageAutoComplete(languageSuffixParams(scope), parent) {
    setObjectName(u"languageAutoCompleteWithSuffix"_s);
    // Hands each changed set to the picker, whose parameters hold just the codes read at
    // construction.
    SearchSettings::watchSet(
        scope, PreferenceKeys::favLanguageCodes, this,
        [this](const QSet<QString>& codes) { setFavoriteLanguageCodes(codes); });
}

// The search is requested and detached before the code is stored. The code is written without
// waiting for the search to finish, so it doesn't depend on the results.
void LanguageAutoCompleteWithSuffix::choose(StateScope& scope, const SimpleLanguage& language) {
    detachLogged(scope.read(searchManagerProvider).chooseLanguage(language),
                 u"LanguageAutoCompleteWithSuffix"_s);
    SearchSettings::setString(scope, PreferenceKeys::lastLanguageCode, language.code);
}
