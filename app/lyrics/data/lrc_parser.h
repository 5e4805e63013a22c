#pragma once

#include "lyrics/data/lrc_line.h"

#include <QList>
#include <QString>

// Synced lyrics in the LRC text form: optional ID-tag lines ("[ar:...]") followed by lines
// that begin with a time tag "[mm:ss.xx]". Pure functions, safe on any thread.
class LrcParser {
public:
    // Any ID-tag lines, then at least two time lines and nothing else (blank lines aside).
    static bool isValid(const QString& text);
    // Every line that begins with a time tag, in the order written (not sorted by time).
    static QList<LrcLine> parse(const QString& text);
    // "[mm:ss.xx]" (minutes within the hour) followed by the text.
    static QString lineText(const LrcLine& line);
    // The lines' text forms joined by line feeds.
    static QString toText(const QList<LrcLine>& lines);
};
