#pragma once

#include "lyrics/data/lrc_line.h"

#include <QList>
#include <QString>

// Synced lyrics in the LRC text form, as people write it: lines that begin with one or more
// time tags ("[mm:ss]", "[mm:ss.xx]", "[mm:ss.xxx]"), ID tags ("[ar:...]", "[offset:+500]",
// any name, any case, anywhere). Pure functions, safe on any thread.
class LrcParser {
public:
    // At least two timed lines, and no more other lines (plain words, broken tags) than
    // timed ones: a stray line is dropped without losing the sync.
    static bool isValid(const QString& text);
    // A line per time tag, in the order written; a file with several tags on a line is put
    // in the order of time. "[offset:]" is applied, word stamps ("<mm:ss.xx>") are removed.
    static QList<LrcLine> parse(const QString& text);
    // "[mm:ss.xx]" (minutes within the hour) followed by the text.
    static QString lineText(const LrcLine& line);
    // The lines' text forms joined by line feeds.
    static QString toText(const QList<LrcLine>& lines);
};
