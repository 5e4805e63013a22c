#pragma once

#include "common/data/radio_tag_record.h"
#include "common/view/pickers/auto_complete_picker.h"

#include <QList>
#include <QSet>

// The tag picker of a radio tag search: the directory's tags with the favourite ones first,
// each group in the directory's order, and the source switch at its end. A star toggles a
// favourite tag; a choice sets the tag and searches, storing nothing.
class TagAutoCompleteWithSuffix : public AutoCompletePicker {
    Q_OBJECT
public:
    explicit TagAutoCompleteWithSuffix(QWidget* parent = nullptr);

    // The favourites first, then the others, narrowed to names holding the typed text.
    static QList<RadioTagRecord> options(const QString& typed, const QList<RadioTagRecord>& tags,
                                         const QSet<QString>& favourites);
    void setTags(const QList<RadioTagRecord>& tags, const QSet<QString>& favourites);
    const QList<RadioTagRecord>& shownTags() const { return shown_; }

    static void choose(const RadioTagRecord& tag);

private:
    QList<RadioTagRecord> tags_;
    QSet<QString> favourites_;
    QList<RadioTagRecord> shown_;
    std::shared_ptr<void> watches_;
};
