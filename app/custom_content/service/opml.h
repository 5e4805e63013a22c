#pragma once

#include "custom_content/data/opml_outline.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The OPML files of the subscriptions and the starred stations. Our own writer: the bytes
// are fixed (hexadecimal references, ">" left as it is), which Qt's writer does not give.
struct Opml {
    // The document: the declaration, "opml" with "head"/"title" and "body" holding the one
    // wrapper outline. Two-space indentation, LF line ends, no final LF.
    static QByteArray write(const QString& title, const OpmlOutline& wrapper);
    // The outlines under "body" with their children at any depth (those below 64 levels are
    // kept as children of the 64th). The encoding is the byte-order mark's, else the
    // declaration's, else UTF-8; HTML's named entities are read. Throws
    // CustomContentFileException: invalidXml (also for bytes invalid in the encoding and any
    // DTD), unsupportedEncoding with its name, elementNotFound with "<opml>", "<head>" or
    // "<body>".
    static QList<OpmlOutline> read(const QByteArray& bytes);
    // Blocking (seconds for 200,000 outlines: run it on a worker): the file read as above,
    // none when there is no regular file at the path. Larger than `maxFileBytes`: refused.
    static std::optional<QList<OpmlOutline>> readFile(const QString& path);
    static constexpr qint64 maxFileBytes = 64 * 1024 * 1024;
    // The feeds' "xmlUrl" at any depth, in document order ("feed://" read as "http://"), or
    // the "url" of an outline typed "rss" or "atom" that has none (OPML 1.x). An
    // outline with a feed is not looked into; folders and a reader's own entries (a search
    // folder: no URL scheme, a type other than a feed's) only group.
    static QStringList feedUrls(const QList<OpmlOutline>& outlines);

    static QString escapeAttribute(const QString& value);
    static QString escapeText(const QString& text);
};
