#pragma once

#include "common/data/radio_tag_record.h"
#include "radio/view/tag_auto_complete.h"

#include <QList>
#include <QSet>

#include <memory>

class StateScope;

// The radio's tag field on the search page: the directory's tags with the favourite ones
// first, each group in the directory's order, the search's tag as its value and the source
// switch at its end. A star toggles a favourite tag; a choice sets the tag and searches,
// storing nothing.
class TagAutoCompleteWithSuffix : public TagAutoComplete {
    Q_OBJECT
public:
    explicit TagAutoCompleteWithSuffix(StateScope& scope, QWidget* parent = nullptr);

    // The favourites first, then the others, each group in the given order.
    static QList<RadioTagRecord> ordered(const QList<RadioTagRecord>& tags,
                                         const QSet<QString>& favourites);
    static void choose(StateScope& scope, const RadioTagRecord& tag);

private:
    static Params searchParams(StateScope& scope);

    std::shared_ptr<void> watches_;
};
