#pragma once

#include "custom_content/data/opml_outline.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The OPML files of the subscriptions and the starred stations. Our own writer: the bytes
// are fixed (hexadecimal references, ">" left as it is), which Qt's writer does not give.
struct Opml {
    // The document: the declaration, "opml" with "head"/"title" and "body" holding the one
    // wrapper outline. Two-space indentation, LF line ends, no final LF.
    static QByteArray write(const QString& title, const OpmlOutline& wrapper);
    // The outlines directly under "body", each with its direct children only. Throws
    // CustomContentException with "Invalid XML input" (also for invalid UTF-8 and any DTD),
    // "<opml> element not found", "<head> element not found" or "<body> element not found".
    static QList<OpmlOutline> read(const QByteArray& bytes);

    static QString escapeAttribute(const QString& value);
    static QString escapeText(const QString& text);
};
