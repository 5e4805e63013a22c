#pragma once

#include "common/data/radio_tag_record.h"
#include "common/view/pickers/auto_complete_picker.h"

#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

// The tag field of the radio search: the directory's tags narrowed to those whose name
// contains the typed text (any case), each with a star for the favourites. It stores
// nothing: the caller keeps the tags, the favourites and the choice.
class TagAutoComplete : public AutoCompletePicker {
    Q_OBJECT
public:
    static constexpr int popupWidth = 335;
    using TagCallback = std::function<void(const RadioTagRecord&)>;
    struct Params {
        TagCallback onSelected;
        QList<RadioTagRecord> tags;
        QSet<QString> favoriteTags;
        std::optional<RadioTagRecord> value;
        TagCallback addFavorite;
        QWidget* suffix = nullptr;
    };

    explicit TagAutoComplete(Params params, QWidget* parent = nullptr);

    static QList<RadioTagRecord> options(const QString& typed, const QList<RadioTagRecord>& tags);
    // A new value starts the field afresh.
    void setValue(const std::optional<RadioTagRecord>& value);
    void setFavoriteTags(const QSet<QString>& favorites);
    void setTags(const QList<RadioTagRecord>& tags);
    const QList<RadioTagRecord>& shownTags() const { return shown_; }

protected:
    void relabel() override;

private:
    static PickerFieldParams fieldParams(QWidget* suffix);

    Params params_;
    QList<RadioTagRecord> shown_;
};
