#pragma once

#include "common/data/audio.h"
#include "platform/state/async_value.h"

#include <QList>

class QWidget;
class StateScope;

// The titles tab: progress while the library loads or the titles are unknown, "Nothing found"
// for none, else the lazy list of all titles (no covers), which plays all titles from the one
// clicked under the queue name "localAudio" and opens artists and albums from its links.
// The list holds the titles' ids only; the rows in sight are fetched a page at a time.
class TitlesView {
public:
    static QWidget* create(StateScope& scope, const AsyncValue<QList<qint64>>& titleIds,
                           bool libraryLoading, QWidget* parent = nullptr);
};
