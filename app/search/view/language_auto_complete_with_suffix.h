#pragma once

#include "common/view/pickers/language_auto_complete.h"

class StateScope;

// The language picker of a radio language search: starred languages first, the source switch
// at its end. A choice sets the language, searches, then keeps it as the last one.
class LanguageAutoCompleteWithSuffix : public LanguageAutoComplete {
    Q_OBJECT
public:
    explicit LanguageAutoCompleteWithSuffix(StateScope& scope, QWidget* parent = nullptr);

    static void choose(StateScope& scope, const SimpleLanguage& language);
};
