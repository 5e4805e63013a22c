/*
 * Finds message tables by locale code with a linear, case-sensitive search, which relies on
 * LocaleId having normalised the codes first.
 */
#include "l10n/app_localizations_delegate.h"

#include "l10n/app_messages.h"
#include "l10n/unsupported_locale_exception.h"

namespace {

QString code(std::u16string_view view) {
    return QString::fromUtf16(view.data(), qsizetype(view.size()));
}

const AppMessages::Table* findTable(const QString& name) {
    for (const AppMessages::Table& table : AppMessages::tables()) {
        if (code(table.code) == name) return &table;
    }
    return nullptr;
}

}  // namespace

const AppLocalizations& lookupAppLocalizations(const LocaleId& locale) {
    // LocaleId keeps its codes canonical, so an old code has already become the current one.
    if (!locale.country().isEmpty()) {
        // A country without its own table falls through to the language: pt_BR finds its own
        // table, while pt_PT ends at "pt".
        if (const AppMessages::Table* table = findTable(locale.name())) return table->instance();
    }
    if (const AppMessages::Table* table = findTable(locale.language())) return table->instance();
    throw UnsupportedLocaleException(locale.name().toStdString());
}

const QList<LocaleId>& AppLocalizationsDelegate::supportedLocales() {
    static const QList<LocaleId> locales = [] {
        QList<LocaleId> all;
        // Each table code must parse as a locale name, because the result is dereferenced
        // unchecked. The list is built once, on first use.
        for (const AppMessages::Table& table : AppMessages::tables())
            all.append(*LocaleId::parse(code(table.code)));
        return all;
    }();
    return locales;
}

bool AppLocalizationsDelegate::isSupported(const LocaleId& locale) {
    return findTable(locale.language()) != nullptr;
}
