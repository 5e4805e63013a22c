/*
 * Fills an auto-complete field with country rows and turns row numbers back into countries. The
 * options builder filters params_.countries by the typed text, keeps the result in shown_ and
 * makes one row from each entry, so the choice and star handlers can use a row number as an index
 * into shown_. The favourites live in params_, and a press on a star does not change them here: a
 * callback reports it, and new codes arrive through setFavoriteCountryCodes.
 */
#include "common/view/pickers/country_auto_complete.h"

#include "common/view/auto_complete/auto_complete_field.h"
#include "common/view/country_x.h"
#include "common/view/pickers/country_tile.h"
#include "l10n/app_localizations.h"

#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace {
PickerFieldParams countryFieldParams(PickerFieldParams field) {
    field.filled = true;
    return field;
}
}  // namespace

// The base is built first, from a copy of params.field, so params is still whole when params_
// takes it over by move.
CountryAutoComplete::CountryAutoComplete(Params params, QWidget* parent)
    : AutoCompletePicker(
          countryFieldParams(params.field),
          [] {
              const auto& l10n = AppLocalizations::of();
              return l10n.search() + u": "_s + l10n.country();
          },
          parent),
      params_(std::move(params)) {
    field_->setRowLook(CountryTile::look());
    field_->setOptionsBuilder([this](const QString& typed) {
        const AppLocalizations& l10n = AppLocalizations::of();
        shown_ = options(typed, params_.countries, l10n);
        QList<AutoCompleteOption> rows;
        rows.reserve(shown_.size());
        for (DirectoryCountry country : shown_)
            rows.append(CountryTile::option(country, params_.favoriteCountryCodes, l10n));
        return rows;
    });
    field_->setText(fieldText(params_.value, AppLocalizations::of()));
    field_->lineEdit()->selectAll();
    connect(field_, &AutoCompleteField::optionChosen, this, [this](int row) {
        // A row without an entry in shown_ is ignored: with three rows, -1 and 3 both return here.
        if (row < 0 || row >= shown_.size()) return;
        const DirectoryCountry chosen = shown_.at(row);
        field_->setText(CountryX::label(chosen, AppLocalizations::of()));
        if (params_.onSelected) params_.onSelected(chosen);
    });
    connect(field_, &AutoCompleteField::starPressed, this, [this](int row) {
        if (row < 0 || row >= shown_.size()) return;
        const DirectoryCountry country = shown_.at(row);
        const auto& callback =
            params_.favoriteCountryCodes.contains(DirectoryCountries::code(country))
                ? params_.removeFavorite
                : params_.addFavorite;
        if (callback) callback(country);
    });
}

QList<DirectoryCountry> CountryAutoComplete::options(const QString& typed,
                                                     const QList<DirectoryCountry>& countries,
                                                     const AppLocalizations& l10n) {
    if (typed.isEmpty()) return countries;
    const QString needle = typed.toLower();
    QList<DirectoryCountry> found;
    for (DirectoryCountry country : countries) {
        // Both names are lower-cased like the needle, so case is ignored. The needle is not
        // trimmed, so a lone blank matches only names that contain one.
        if (CountryX::localize(country, l10n).toLower().contains(needle) ||
            DirectoryCountries::name(country).toLower().contains(needle)) {
            found.append(country);
        }
    }
    return found;
}

QList<DirectoryCountry> CountryAutoComplete::favoritesFirst(const QSet<QString>& favoriteCodes) {
    QList<DirectoryCountry> favorites;
    QList<DirectoryCountry> others;
    for (DirectoryCountry country : DirectoryCountries::all()) {
        if (country == DirectoryCountry::none) continue;
        (favoriteCodes.contains(DirectoryCountries::code(country)) ? favorites : others)
            .append(country);
    }
    return favorites + others;
}

QString CountryAutoComplete::fieldText(const std::optional<DirectoryCountry>& value,
                                       const AppLocalizations& l10n) {
    if (!value) return u" "_s;
    return CountryX::label(*value, l10n);
}

// An equal value returns early, so text being typed and its selection are left alone.
void CountryAutoComplete::setValue(const std::optional<DirectoryCountry>& value) {
    if (params_.value == value) return;
    params_.value = value;
    field_->setText(fieldText(value, AppLocalizations::of()));
    field_->lineEdit()->selectAll();
}

// Only the stars follow the new codes: the row order comes from params_.countries, which stays as
// it was passed to the constructor.
void CountryAutoComplete::setFavoriteCountryCodes(const QSet<QString>& codes) {
    params_.favoriteCountryCodes = codes;
    field_->refresh();
}

void CountryAutoComplete::relabel() {
    field_->refresh();
}
