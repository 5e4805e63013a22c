/*
 * Keeps a fixed table of notices by version, built on the first call and shared by reference
 * afterwards.
 */
#include "settings/data/special_notes.h"

using namespace Qt::StringLiterals;

const QHash<QString, QString>& specialNotes() {
    // Keys are matched exactly, so "v3.0.0" finds nothing. The adjacent literals join into one
    // string, in which a blank line separates paragraphs.
    static const QHash<QString, QString> notes{
        {u"3.0.0"_s,
         u"Tavelune 3.0.0 keeps its data in a new SQLite database. Your local library has to be "
         "imported and created again, and your podcasts and radio stations imported again or "
         "looked up again in the search.\n\n"
         "The local library is now read from your music folder once, unless you rescan it in "
         "the settings, and from the database afterwards, which makes starting much faster.\n\n"
         "The player in the side bar is gone.\n\n"
         "Thank you to everyone who translates Tavelune and to all sponsors. This version also "
         "gives system resources back more reliably."_s},
    };
    return notes;
}
