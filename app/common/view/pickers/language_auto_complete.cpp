/*
 * Fills an auto-complete field with the languages that match the typed text and reports picks and
 * star presses through the callbacks in params_. The order is worked out anew on each build: the
 * options builder puts the favourites in front, stores the result in shown_ and makes the rows
 * from it, so both handlers can look a row number up in shown_.
 */
#include "common/view/pickers/language_auto_complete.h"

#include "common/data/languages.h"
#include "common/view/auto_complete/auto_complete_field.h"
#include "common/view/pickers/language_tile.h"
#include "l10n/app_localizations.h"

#include <QLineEdit>

using namespace Qt::StringLiterals;

LanguageAutoComplete::LanguageAutoComplete(Params params, QWidget* parent)
    : AutoCompletePicker(
          params.field,
          [] {
              const auto& l10n = AppLocalizations::of();
              return l10n.search() + u": "_s + l10n.language();
          },
          parent),
      params_(std::move(params)) {
    field_->setRowLook(LanguageTile::look());
    field_->setOptionsBuilder([this](const QString& typed) {
        shown_ = options(typed, params_.favoriteLanguageCodes);
        QList<AutoCompleteOption> rows;
        rows.reserve(shown_.size());
        for (const SimpleLanguage& language : shown_)
            rows.append(LanguageTile::option(language, params_.favoriteLanguageCodes));
        return rows;
    });
    field_->setText(params_.value ? params_.value->name : QString());
    connect(field_, &AutoCompleteField::optionChosen, this, [this](int row) {
        const SimpleLanguage chosen = shown_.value(row);
        // The field gets the name as the table spells it; the capitalized form is for the rows
        // alone.
        field_->setText(chosen.name);
        if (params_.onSelected) params_.onSelected(chosen);
    });
    connect(field_, &AutoCompleteField::starPressed, this, [this](int row) {
        const SimpleLanguage language = shown_.value(row);
        // The star toggles: a language already among the favourites goes to removeFavorite,
        // another to addFavorite.
        const auto& callback = params_.favoriteLanguageCodes.contains(language.code)
                                   ? params_.removeFavorite
                                   : params_.addFavorite;
        if (callback) callback(language);
    });
}

QList<SimpleLanguage> LanguageAutoComplete::options(const QString& typed,
                                                    const QSet<QString>& favoriteCodes) {
    QList<SimpleLanguage> favorites;
    QList<SimpleLanguage> others;
    const QString needle = typed.toLower();
    for (const SimpleLanguage& language : Languages::defaultLanguages()) {
        // An empty needle keeps every language. With A, B, C in the table and C a favourite, the
        // result is C, A, B.
        if (!needle.isEmpty() && !language.name.toLower().contains(needle)) continue;
        (favoriteCodes.contains(language.code) ? favorites : others).append(language);
    }
    return favorites + others;
}

void LanguageAutoComplete::setValue(const std::optional<SimpleLanguage>& value) {
    const QString before = params_.value ? params_.value->name : QString();
    params_.value = value;
    const QString after = value ? value->name : QString();
    // Only the names are compared, so a value with the same name is stored but leaves the typed
    // text in place.
    if (before != after) field_->setText(after);
}

void LanguageAutoComplete::setFavoriteLanguageCodes(const QSet<QString>& codes) {
    params_.favoriteLanguageCodes = codes;
    field_->refresh();
}

void LanguageAutoComplete::relabel() {
    field_->refresh();
}
