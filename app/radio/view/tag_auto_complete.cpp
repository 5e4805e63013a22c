/*
 * Offers radio tags that match the typed text and reports the chosen or starred one through the
 * caller's callbacks. The field asks the options builder for rows, and the builder keeps the
 * matching tags in shown_. The field's signals carry just a row number, which is looked up there,
 * so shown_ and the rows must keep the same order. The setters replace the caller's data and
 * refresh the field.
 */
#include "radio/view/tag_auto_complete.h"

#include "common/view/auto_complete/auto_complete_field.h"
#include "l10n/app_localizations.h"

#include <QLineEdit>

using namespace Qt::StringLiterals;

PickerFieldParams TagAutoComplete::fieldParams(QWidget* suffix) {
    PickerFieldParams field;
    field.suffix = suffix;
    return field;
}

TagAutoComplete::TagAutoComplete(Params params, QWidget* parent)
    : AutoCompletePicker(
          fieldParams(params.suffix),
          [] {
              const auto& l10n = AppLocalizations::of();
              return l10n.search() + u": "_s + l10n.tags();
          },
          parent),
      params_(std::move(params)) {
    setObjectName(u"tagAutoComplete"_s);
    // The suffix went to the base class through the field's parameters, so no second pointer to
    // that widget is kept.
    params_.suffix = nullptr;
    field_->setPopupWidth(popupWidth);
    field_->setOptionsBuilder([this](const QString& typed) {
        shown_ = options(typed, params_.tags);
        QList<AutoCompleteOption> rows;
        rows.reserve(shown_.size());
        for (const RadioTagRecord& tag : shown_)
            rows.append(AutoCompleteOption{tag.name, {}, params_.favoriteTags.contains(tag.name)});
        return rows;
    });
    field_->setText(params_.value ? params_.value->name : QString());
    connect(field_, &AutoCompleteField::optionChosen, this, [this](int row) {
        if (row < 0 || row >= shown_.size()) return;
        // This is a copy because setting the text may build the options again and replace shown_,
        // which would leave a reference dangling.
        const RadioTagRecord chosen = shown_.at(row);
        // The field reads the choice, whatever was typed to find it.
        field_->setText(chosen.name);
        if (params_.onSelected) params_.onSelected(chosen);
    });
    connect(field_, &AutoCompleteField::starPressed, this, [this](int row) {
        if (row < 0 || row >= shown_.size()) return;
        if (params_.addFavorite) params_.addFavorite(shown_.at(row));
    });
}

QList<RadioTagRecord> TagAutoComplete::options(const QString& typed,
                                               const QList<RadioTagRecord>& tags) {
    // An empty text narrows nothing. Otherwise both sides are lowered, so "RO" finds "Rock" and
    // "electro", in the order of the given list.
    if (typed.isEmpty()) return tags;
    const QString needle = typed.toLower();
    QList<RadioTagRecord> found;
    for (const RadioTagRecord& tag : tags)
        if (tag.name.toLower().contains(needle)) found.append(tag);
    return found;
}

void TagAutoComplete::setValue(const std::optional<RadioTagRecord>& value) {
    // Compared before the value is stored. Setting the same tag again leaves the text in the field
    // alone, including what the user is typing.
    const bool changed = value != params_.value;
    params_.value = value;
    // Built again from scratch for a new tag.
    if (changed) field_->setText(value ? value->name : QString());
}

void TagAutoComplete::setFavoriteTags(const QSet<QString>& favorites) {
    params_.favoriteTags = favorites;
    field_->refresh();
}

void TagAutoComplete::setTags(const QList<RadioTagRecord>& tags) {
    params_.tags = tags;
    field_->refresh();
}

void TagAutoComplete::relabel() {
    field_->refresh();
}
