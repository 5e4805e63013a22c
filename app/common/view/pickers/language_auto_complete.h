#pragma once

#include "common/data/simple_language.h"
#include "common/view/pickers/auto_complete_picker.h"

#include <QList>
#include <QSet>

#include <functional>
#include <optional>

// The language filter of the searches: every language of the table, favourites first, each
// group in table order, narrowed to the names that contain the typed text. It stores nothing:
// the caller keeps the favourites and the choice and sets them again when they change.
class LanguageAutoComplete : public AutoCompletePicker {
    Q_OBJECT
public:
    using LanguageCallback = std::function<void(const SimpleLanguage&)>;

    struct Params {
        LanguageCallback onSelected;
        QSet<QString> favoriteLanguageCodes;
        std::optional<SimpleLanguage> value;
        LanguageCallback addFavorite;
        LanguageCallback removeFavorite;
        PickerFieldParams field;
    };

    explicit LanguageAutoComplete(Params params, QWidget* parent = nullptr);

    // The options for a typed text: favourite codes without a row are ignored; the name
    // alone is matched, lower-cased and untrimmed.
    static QList<SimpleLanguage> options(const QString& typed, const QSet<QString>& favoriteCodes);

    // A new value starts the field afresh when its name differs from the current one.
    void setValue(const std::optional<SimpleLanguage>& value);
    void setFavoriteLanguageCodes(const QSet<QString>& codes);
    // The languages the pop-up lists now, in its order.
    const QList<SimpleLanguage>& shownLanguages() const { return shown_; }

protected:
    void relabel() override;

private:
    Params params_;
    QList<SimpleLanguage> shown_;
};
