#include "custom_content/service/opml.h"

#include "custom_content/data/custom_content_exception.h"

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

[[noreturn]] void opmlFail(const QString& text) { throw CustomContentException(text); }

}  // namespace

QString Opml::escapeAttribute(const QString& value) {
    QString out;
    out.reserve(value.size());
    for (const QChar ch : value) {
        const char16_t c = ch.unicode();
        if (c == u'"') out += u"&quot;"_s;
        else if (c == u'&') out += u"&amp;"_s;
        else if (c == u'<') out += u"&lt;"_s;
        else if (opmlForbidden(c)) continue;
        else if (opmlReferenced(c)) out += opmlReference(c);
        else out += ch;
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
        if (c == u'&') out += u"&amp;"_s;
        else if (c == u'<') out += u"&lt;"_s;
        else if (c == u'>' && out.endsWith(u"]]"_s)) out += u"&gt;"_s;
        else if (opmlReferenced(c)) out += opmlReference(c);
        else out += simple.at(i);
    }
    return out;
}

QByteArray Opml::write(const QString& title, const OpmlOutline& wrapper) {
    QString out = u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                  u"<opml version=\"2.0\">\n"
                  u"  <head>\n"_s;
    out += u"    <title>"_s + escapeText(title) + u"</title>\n"_s;
    out += u"  </head>\n  <body>\n"_s;
    opmlWriteOutline(out, wrapper, 2);
    out += u"  </body>\n</opml>"_s;
    return out.toUtf8();
}

QList<OpmlOutline> Opml::read(const QByteArray& bytes) {
    const QString invalid = u"Invalid XML input"_s;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) opmlFail(invalid);
    // The reader is given text, not bytes: a BOM would be read as content before the root.
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);

    QXmlStreamReader reader(text);
    QList<OpmlOutline> outlines;
    bool rootIsOpml = false, hasHead = false, hasBody = false;
    // Element names from the root down; outlines below body are kept two levels deep.
    QStringList path;
    while (!reader.atEnd()) {
        const auto token = reader.readNext();
        // Refused before any entity it declares can be expanded.
        if (token == QXmlStreamReader::DTD) opmlFail(invalid);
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
            const bool topLevel = path.size() == 3;
            const bool child = path.size() == 4 && path.at(2) == u"outline"_s;
            if (!topLevel && !child) continue;
            OpmlOutline outline;
            for (const QXmlStreamAttribute& a : reader.attributes())
                outline.attributes.append({a.qualifiedName().toString(), a.value().toString()});
            if (topLevel) outlines.append(outline);
            else outlines.last().children.append(outline);
        } else if (token == QXmlStreamReader::EndElement) {
            path.removeLast();
        }
    }
    if (reader.hasError()) opmlFail(invalid);
    if (!rootIsOpml) opmlFail(u"<opml> element not found"_s);
    if (!hasHead) opmlFail(u"<head> element not found"_s);
    if (!hasBody) opmlFail(u"<body> element not found"_s);
    return outlines;
}
