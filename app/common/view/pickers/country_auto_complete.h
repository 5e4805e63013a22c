#pragma once

#include "common/data/directory_country.h"
#include "common/view/pickers/auto_complete_picker.h"

#include <QList>
#include <QSet>

#include <functional>
#include <optional>

class AppLocalizations;

// The country filter of the searches over the countries the caller passes, in the caller's
// order, narrowed to those whose localized name or value name contains the typed text. The
// field is always filled and starts with its text selected, so typing replaces the label.
class CountryAutoComplete : public AutoCompletePicker {
    Q_OBJECT
public:
    using CountryCallback = std::function<void(DirectoryCountry)>;

    struct Params {
        CountryCallback onSelected;
        QSet<QString> favoriteCountryCodes;
        std::optional<DirectoryCountry> value;
        QList<DirectoryCountry> countries;
        CountryCallback addFavorite;
        CountryCallback removeFavorite;
        PickerFieldParams field;
    };

    explicit CountryAutoComplete(Params params, QWidget* parent = nullptr);

    static QList<DirectoryCountry> options(const QString& typed,
                                           const QList<DirectoryCountry>& countries,
                                           const AppLocalizations& l10n);
    // The list the callers pass: the favourites in enumeration order, then the others, without
    // `none`.
    static QList<DirectoryCountry> favoritesFirst(const QSet<QString>& favoriteCodes);
    // The field's text for a value: flag, blank, localized name; both parts empty for none.
    static QString fieldText(const std::optional<DirectoryCountry>& value,
                             const AppLocalizations& l10n);

    void setValue(const std::optional<DirectoryCountry>& value);
    void setFavoriteCountryCodes(const QSet<QString>& codes);
    const QList<DirectoryCountry>& shownCountries() const { return shown_; }

protected:
    void relabel() override;

private:
    Params params_;
    QList<DirectoryCountry> shown_;
};
