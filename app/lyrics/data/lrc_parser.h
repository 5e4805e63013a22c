#pragma once

#include "lyrics/data/lrc_line.h"

#include <QList>
#include <QString>

// Synced lyrics in the LRC text form, as people write it: lines that begin with one or more
// time tags ("[mm:ss]", "[mm:ss.xx]", "[mm:ss.xxx]", "[mm:ss:xx]", "[h:mm:ss.xx]"), ID tags
// ("[ar:...]", "[offset:+500]", any name, any case, anywhere). Pure functions, safe on any
// thread.
class LrcParser {
public:
    // At least one timed line; other lines (plain words, broken tags) are dropped, so a few
    // of them never show the whole file with its tags as plain text.
    static bool isValid(const QString& text);
    // A line per time tag, in the order written; a file with several tags on a line is put
    // in the order of time. "[offset:]" is applied, word stamps ("<mm:ss.xx>") are removed.
    static QList<LrcLine> parse(const QString& text);
    // "[mm:ss.xx]" (minutes within the hour) followed by the text.
    static QString lineText(const LrcLine& line);
    // The lines' text forms joined by line feeds.
    static QString toText(const QList<LrcLine>& lines);
};
