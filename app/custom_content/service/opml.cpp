#include "custom_content/service/opml.h"

#include "custom_content/data/custom_content_exception.h"
#include "custom_content/data/custom_content_file_exception.h"
#include "custom_content/service/text_decoding.h"
#include "extensions/html_entities.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QXmlStreamReader>

using namespace Qt::StringLiterals;

namespace {

// XML 1.0 cannot carry these even as references: a file holding them would not read back.
bool opmlForbidden(char16_t c) {
    return c <= 0x08 || c == 0x0B || c == 0x0C || (c >= 0x0E && c <= 0x1F);
}

// Written as references so that they survive a read (line ends and tabs in attributes would
// be normalised to blanks otherwise).
bool opmlReferenced(char16_t c) {
    return c == 0x09 || c == 0x0A || c == 0x0D || (c >= 0x7F && c <= 0x84) ||
           (c >= 0x86 && c <= 0x9F);
}

QString opmlReference(char16_t c) {
    return u"&#x"_s + QString::number(c, 16).toUpper() + u';';
}

void opmlWriteOutline(QString& out, const OpmlOutline& outline, int depth) {
    const QString indent(depth * 2, u' ');
    out += indent + u"<outline"_s;
    for (const auto& [name, value] : outline.attributes)
        out += u' ' + name + u"=\""_s + Opml::escapeAttribute(value) + u'"';
    if (outline.children.isEmpty()) {
        out += u"/>\n"_s;
        return;
    }
    out += u">\n"_s;
    for (const OpmlOutline& child : outline.children) opmlWriteOutline(out, child, depth + 1);
    out += indent + u"</outline>\n"_s;
}

[[noreturn]] void opmlFail(CustomContentFileException::Kind kind, const QString& detail = {}) {
    throw CustomContentFileException(kind, detail);
}

}  // namespace

QString Opml::escapeAttribute(const QString& value) {
    QString out;
    out.reserve(value.size());
    for (const QChar ch : value) {
        const char16_t c = ch.unicode();
        if (c == u'"')
            out += u"&quot;"_s;
        else if (c == u'&')
            out += u"&amp;"_s;
        else if (c == u'<')
            out += u"&lt;"_s;
        else if (opmlForbidden(c))
            continue;
        else if (opmlReferenced(c))
            out += opmlReference(c);
        else
            out += ch;
    }
    return out;
}

QString Opml::escapeText(const QString& text) {
    QString kept = text;
    kept.removeIf([](QChar ch) { return opmlForbidden(ch.unicode()); });
    const QString simple = kept.simplified();
    QString out;
    out.reserve(simple.size());
    for (qsizetype i = 0; i < simple.size(); ++i) {
        const char16_t c = simple.at(i).unicode();
        if (c == u'&')
            out += u"&amp;"_s;
        else if (c == u'<')
            out += u"&lt;"_s;
        else if (c == u'>' && out.endsWith(u"]]"_s))
            out += u"&gt;"_s;
        else if (opmlReferenced(c))
            out += opmlReference(c);
        else
            out += simple.at(i);
    }
    return out;
}

QByteArray Opml::write(const QString& title, const OpmlOutline& wrapper) {
    QString out =
        u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        u"<opml version=\"2.0\">\n"
        u"  <head>\n"_s;
    out += u"    <title>"_s + escapeText(title) + u"</title>\n"_s;
    out += u"  </head>\n  <body>\n"_s;
    opmlWriteOutline(out, wrapper, 2);
    out += u"  </body>\n</opml>"_s;
    return out.toUtf8();
}

namespace {

// The encoding named in the XML declaration, read from an ASCII-compatible start.
std::optional<QByteArray> opmlDeclaredEncoding(const QByteArray& bytes) {
    if (!bytes.startsWith("<?xml")) return std::nullopt;
    const qsizetype end = bytes.indexOf("?>");
    if (end < 0 || end > 512) return std::nullopt;
    static const QRegularExpression encoding(u"\\sencoding\\s*=\\s*[\"']([A-Za-z0-9._:-]+)[\"']"_s);
    const auto match = encoding.match(QString::fromLatin1(bytes.left(end)));
    if (!match.hasMatch()) return std::nullopt;
    return match.captured(1).toLatin1().toLower();
}

// The document as text: a byte-order mark decides, else the declaration, else UTF-8. Bytes
// that are not valid in the encoding fail the whole file.
QString opmlDecode(const QByteArray& bytes) {
    QByteArray body = bytes;
    std::optional<QStringConverter::Encoding> encoding;
    if (body.startsWith("\xef\xbb\xbf")) {
        encoding = QStringConverter::Utf8;
        body.remove(0, 3);
    } else if (body.startsWith("\xff\xfe") || body.startsWith(QByteArray("<\0?\0", 4))) {
        encoding = QStringConverter::Utf16LE;
        if (body.startsWith("\xff\xfe")) body.remove(0, 2);
    } else if (body.startsWith("\xfe\xff") || body.startsWith(QByteArray("\0<\0?", 4))) {
        encoding = QStringConverter::Utf16BE;
        if (body.startsWith("\xfe\xff")) body.remove(0, 2);
    }
    if (!encoding) {
        const QByteArray declared = opmlDeclaredEncoding(body).value_or("utf-8");
        if (declared == "windows-1252" || declared == "cp1252")
            return TextDecoding::windows1252(body);
        if (declared == "us-ascii" || declared == "ascii")
            encoding = QStringConverter::Latin1;
        else
            encoding = QStringConverter::encodingForName(declared.constData());
        // UTF-16 declared without a byte-order mark is read big-endian, as XML says.
        if (encoding == QStringConverter::Utf16) encoding = QStringConverter::Utf16BE;
        if (!encoding)
            opmlFail(CustomContentFileException::Kind::unsupportedEncoding,
                     QString::fromLatin1(declared));
    }
    QStringDecoder decoder(*encoding, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(body);
    if (decoder.hasError()) opmlFail(CustomContentFileException::Kind::invalidXml);
    // A second mark (UTF-8 after a UTF-16 one) would be content before the root.
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    return text;
}

// Outlines nested deeper are kept at this depth, as children of the last one kept: their
// feeds still count, and no file can make the tree deep enough to exhaust the stack.
constexpr qsizetype opmlMaxDepth = 64;

}  // namespace

QList<OpmlOutline> Opml::read(const QByteArray& bytes) {
    QXmlStreamReader reader(opmlDecode(bytes));
    // HTML's named entities, which XML leaves undefined; nothing else is resolved.
    HtmlEntityResolver entities;
    reader.setEntityResolver(&entities);
    QList<OpmlOutline> outlines;
    bool rootIsOpml = false, hasHead = false, hasBody = false;
    // Element names from the root down.
    QStringList path;
    // The open outlines under body, outermost first (each points into its parent's list,
    // which does not change while a child is open).
    QList<OpmlOutline*> open;
    // How many of the open "outline" elements were kept in `open`.
    QList<bool> kept;
    while (!reader.atEnd()) {
        const auto token = reader.readNext();
        // Refused before any entity it declares can be expanded.
        if (token == QXmlStreamReader::DTD) opmlFail(CustomContentFileException::Kind::invalidXml);
        if (token == QXmlStreamReader::StartElement) {
            const QString name = reader.name().toString();
            path.append(name);
            if (path.size() == 1) rootIsOpml = name == u"opml"_s;
            if (!rootIsOpml || path.size() < 2) continue;
            if (path.size() == 2) {
                hasHead = hasHead || name == u"head"_s;
                hasBody = hasBody || name == u"body"_s;
                continue;
            }
            if (path.at(1) != u"body"_s || name != u"outline"_s) continue;
            // Outlines only: one inside another element under body is not read.
            if (path.size() - 3 != kept.size()) continue;
            OpmlOutline outline;
            for (const QXmlStreamAttribute& a : reader.attributes())
                outline.attributes.append({a.qualifiedName().toString(), a.value().toString()});
            QList<OpmlOutline>& siblings = open.isEmpty() ? outlines : open.last()->children;
            siblings.append(std::move(outline));
            const bool deeper = open.size() < opmlMaxDepth;
            if (deeper) open.append(&siblings.last());
            kept.append(deeper);
        } else if (token == QXmlStreamReader::EndElement) {
            if (path.size() >= 3 && path.size() - 3 == kept.size() - 1 &&
                path.last() == u"outline"_s && path.at(1) == u"body"_s) {
                if (kept.takeLast()) open.removeLast();
            }
            path.removeLast();
        }
    }
    if (reader.hasError()) opmlFail(CustomContentFileException::Kind::invalidXml);
    if (!rootIsOpml) opmlFail(CustomContentFileException::Kind::elementNotFound, u"<opml>"_s);
    if (!hasHead) opmlFail(CustomContentFileException::Kind::elementNotFound, u"<head>"_s);
    if (!hasBody) opmlFail(CustomContentFileException::Kind::elementNotFound, u"<body>"_s);
    return outlines;
}

std::optional<QList<OpmlOutline>> Opml::readFile(const QString& path) {
    const QFileInfo info(path);
    if (!info.isFile()) return std::nullopt;
    if (info.size() > maxFileBytes)
        throw CustomContentFileException(CustomContentFileException::Kind::tooLarge);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw CustomContentException(file.errorString());
    return read(file.read(maxFileBytes));
}

namespace {

// A feed as other readers write it: "feed://host/x" and "feed:https://host/x" are web feeds.
QString opmlFeedUrl(const QString& url) {
    if (url.startsWith(u"feed:http"_s, Qt::CaseInsensitive)) return url.mid(5);
    if (url.startsWith(u"feed://"_s, Qt::CaseInsensitive)) return u"http://"_s + url.mid(7);
    return url;
}

bool opmlIsGrouping(const OpmlOutline& outline, const QString& url) {
    if (url.contains(u':')) return false;
    const QString type = outline.attribute(u"type"_s).value_or(QString()).toLower();
    return !type.isEmpty() && type != u"rss"_s && type != u"atom"_s;
}

// OPML 1.x names a feed's address "url" on an outline typed as a feed; other outlines use
// "url" for links (a station's stream, a web page), which are no feeds.
QString opmlOwnFeedUrl(const OpmlOutline& outline) {
    const QString url = outline.attribute(u"xmlUrl"_s).value_or(QString()).trimmed();
    if (!url.isEmpty()) return url;
    const QString type = outline.attribute(u"type"_s).value_or(QString()).toLower();
    if (type != u"rss"_s && type != u"atom"_s) return {};
    return outline.attribute(u"url"_s).value_or(QString()).trimmed();
}

void opmlCollectFeeds(const QList<OpmlOutline>& outlines, QStringList& urls) {
    for (const OpmlOutline& outline : outlines) {
        const QString url = opmlOwnFeedUrl(outline);
        if (url.isEmpty() || opmlIsGrouping(outline, url)) {
            opmlCollectFeeds(outline.children, urls);
            continue;
        }
        urls.append(opmlFeedUrl(url));
    }
}

}  // namespace

QStringList Opml::feedUrls(const QList<OpmlOutline>& outlines) {
    QStringList urls;
    opmlCollectFeeds(outlines, urls);
    return urls;
}
