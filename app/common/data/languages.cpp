/*
 * Expands the language table twice, into the shared list and into one function body for each
 * accessor.
 */
#include "common/data/languages.h"

const QList<SimpleLanguage>& Languages::defaultLanguages() {
    // Each row leaves a comma behind it; a braced list may end in one, so the last row needs no
    // special form.
    static const QList<SimpleLanguage> all{
#define TAVELUNE_LANGUAGE_ROW(accessor, code, name) \
    SimpleLanguage{QStringLiteral(code), QStringLiteral(name)},
        TAVELUNE_LANGUAGE_TABLE(TAVELUNE_LANGUAGE_ROW)
#undef TAVELUNE_LANGUAGE_ROW
    };
    return all;
}

#define TAVELUNE_LANGUAGE_DEFINE(accessor, code, name)                     \
    SimpleLanguage Languages::accessor() {                                 \
        return SimpleLanguage{QStringLiteral(code), QStringLiteral(name)}; \
    }
// No semicolon follows, since each row expands to a complete function body.
TAVELUNE_LANGUAGE_TABLE(TAVELUNE_LANGUAGE_DEFINE)
#undef TAVELUNE_LANGUAGE_DEFINE
