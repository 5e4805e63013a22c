#include "extensions/string_x.h"

#include "extensions/format_exception.h"
#include "extensions/html_entities.h"

#include <QStringList>

#include <gumbo.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;

QString StringExtension::capitalized(const QString& text) {
    if (text.isEmpty()) return text;
    return text.left(1).toUpper() + text.mid(1).toLower();
}

QString StringExtension::elided(const QString& text, qsizetype maxChars) {
    if (text.size() <= maxChars) return text;
    const qsizetype keep = std::max<qsizetype>(maxChars - 1, 2);
    qsizetype head = keep / 2;
    qsizetype tail = keep - head;
    // Never split a surrogate pair.
    if (head > 0 && text.at(head - 1).isHighSurrogate()) --head;
    if (tail > 0 && text.at(text.size() - tail).isLowSurrogate()) --tail;
    return text.left(head) + QChar(0x2026) + text.right(tail);
}

QStringList StringExtension::firstLines(const QStringList& lines, qsizetype maxLines,
                                        qsizetype* left) {
    QStringList out;
    const qsizetype shown = std::min(lines.size(), std::max<qsizetype>(maxLines, 0));
    out.reserve(shown);
    for (qsizetype i = 0; i < shown; ++i) out.append(elided(lines.at(i)));
    if (left) *left = lines.size() - shown;
    return out;
}

QString StringExtension::forLabel(const QString& text) {
    if (text.size() <= maxLabelChars && !text.contains(u'\n')) return text;
    // Split only as far as needed: the text may be megabytes long.
    QStringList lines;
    qsizetype start = 0;
    while (lines.size() <= maxLabelLines) {
        const qsizetype end = text.indexOf(u'\n', start);
        lines.append(elided(text.mid(start, end < 0 ? -1 : end - start)));
        if (end < 0) break;
        start = end + 1;
    }
    if (lines.size() > maxLabelLines) {
        lines.resize(maxLabelLines);
        lines.append(QString(QChar(0x2026)));
    }
    return lines.join(u'\n');
}

QString StringExtension::everyWordCapitalized(const QString& text) {
    QStringList pieces = text.split(u' ', Qt::KeepEmptyParts);
    for (QString& p : pieces) p = capitalized(p);
    return pieces.join(u' ');
}

QString StringExtension::camelToSentence(const QString& text) {
    QString out;
    out.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const char16_t u = c.unicode();
        if (i == 0 && u >= u'a' && u <= u'z') {
            out += QChar(u - u'a' + u'A');
        } else if (u >= u'A' && u <= u'Z') {
            out += u' ';
            out += c;
        } else {
            out += c;
        }
    }
    return out;
}

std::pair<QString, std::optional<QString>> StringExtension::splitByDash(const QString& text) {
    const QString separator = u" - "_s;
    const QStringList pieces = text.split(separator, Qt::KeepEmptyParts);
    if (pieces.size() < 2) return {pieces.value(0), std::nullopt};
    if (pieces.size() == 3) return {pieces[0], pieces[1] + separator + pieces[2]};
    return {pieces[0], pieces[1]};
}

namespace {

// Iterative, so a deeply nested fragment from a feed cannot exhaust a worker's stack.
void collectText(const GumboNode* root, std::string& out) {
    std::vector<const GumboNode*> stack{root};
    while (!stack.empty()) {
        const GumboNode* node = stack.back();
        stack.pop_back();
        switch (node->type) {
            case GUMBO_NODE_TEXT:
            case GUMBO_NODE_WHITESPACE:
            case GUMBO_NODE_CDATA:
                out += node->v.text.text;
                break;
            case GUMBO_NODE_ELEMENT:
            case GUMBO_NODE_TEMPLATE:
            case GUMBO_NODE_DOCUMENT: {
                const GumboVector& children = node->type == GUMBO_NODE_DOCUMENT
                                                  ? node->v.document.children
                                                  : node->v.element.children;
                for (unsigned i = children.length; i > 0; --i) {
                    stack.push_back(static_cast<const GumboNode*>(children.data[i - 1]));
                }
                break;
            }
            case GUMBO_NODE_COMMENT:
                break;
        }
    }
}

// The parser's work grows with the square of the nesting depth (20,000 nested elements took
// over a minute), so a fragment nested deeper than this loses its markup before parsing.
constexpr int kMaxHtmlDepth = 1000;
// Longer descriptions are cut: no feed text worth showing is larger.
constexpr qsizetype kMaxHtmlChars = 1 << 20;

bool isVoidElement(QStringView name) {
    static const QStringList voids{u"area"_s,  u"base"_s,   u"br"_s,    u"col"_s,  u"embed"_s,
                                   u"hr"_s,    u"img"_s,    u"input"_s, u"link"_s, u"meta"_s,
                                   u"param"_s, u"source"_s, u"track"_s, u"wbr"_s};
    return voids.contains(name.toString(), Qt::CaseInsensitive);
}

// The deepest nesting of start tags, read in one pass (an estimate: enough to find abuse).
int nestingDepth(const QString& html) {
    int depth = 0, deepest = 0;
    const qsizetype n = html.size();
    for (qsizetype i = 0; i + 1 < n; ++i) {
        if (html[i] != u'<') continue;
        if (html[i + 1] == u'/') {
            depth = std::max(0, depth - 1);
        } else if (html[i + 1].isLetter()) {
            qsizetype end = i + 1;
            while (end < n && (html[end].isLetterOrNumber() || html[end] == u'-')) ++end;
            const qsizetype close = html.indexOf(u'>', end);
            const bool selfClosing = close > 0 && html[close - 1] == u'/';
            if (!selfClosing && !isVoidElement(QStringView(html).mid(i + 1, end - i - 1)))
                deepest = std::max(deepest, ++depth);
        }
    }
    return deepest;
}

// The text between the tags, comments dropped; character references are left for the parser.
QString withoutMarkup(const QString& html) {
    QString out;
    out.reserve(html.size());
    const qsizetype n = html.size();
    for (qsizetype i = 0; i < n;) {
        const bool tag = html[i] == u'<' && i + 1 < n &&
                         (html[i + 1].isLetter() || html[i + 1] == u'/' || html[i + 1] == u'!');
        if (!tag) {
            out += html[i++];
            continue;
        }
        const bool comment = QStringView(html).mid(i, 4) == u"<!--";
        const qsizetype end = comment ? html.indexOf(u"-->"_s, i + 4) : html.indexOf(u'>', i + 1);
        if (end < 0) break;
        i = end + (comment ? 3 : 1);
    }
    return out;
}

// The text of `fragment` parsed as the content of a `context` element, or none when the
// parser gives nothing.
std::optional<QString> textOfFragment(const QString& fragment, GumboTag context) {
    const QByteArray utf8 = fragment.toUtf8();
    GumboOptions options = kGumboDefaultOptions;
    options.fragment_context = context;
    options.fragment_namespace = GUMBO_NAMESPACE_HTML;
    GumboOutput* output =
        gumbo_parse_with_options(&options, utf8.constData(), static_cast<size_t>(utf8.size()));
    if (!output) return std::nullopt;
    std::string text;
    collectText(output->root, text);
    gumbo_destroy_output(&options, output);
    return QString::fromStdString(text);
}

// A code point a numeric reference gives as it is: HTML maps the C1 range, NUL, surrogates
// and non-characters to other characters, which only the parser knows.
bool plainCodePoint(char32_t c) {
    return (c >= 0x20 && c < 0x7F) || (c >= 0xA0 && c < 0xD800) || (c >= 0xE000 && c < 0xFDD0) ||
           (c >= 0xFDF0 && c <= 0x10FFFF && (c & 0xFFFE) != 0xFFFE);
}

int digitValue(QChar c, bool hex) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') return u - u'0';
    if (hex && u >= u'a' && u <= u'f') return u - u'a' + 10;
    if (hex && u >= u'A' && u <= u'F') return u - u'A' + 10;
    return -1;
}

// "CounterClockwiseContourIntegral"
constexpr qsizetype kLongestReferenceName = 31;

bool isAsciiAlnum(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z');
}

// The references of names and titles in their common shapes ("&amp;", "&#233;", "&#xE9;",
// an ampersand that starts none), decoded without building a document: a feed has thousands of
// them. None for anything the parser alone decodes as HTML does (a name without ";", a mapped
// number, a carriage return or NUL, which the input stream rewrites, broken UTF-16).
std::optional<QString> decodeCommonReferences(const QString& text) {
    if (text.contains(u'\r') || text.contains(QChar(0)) || !QStringView(text).isValidUtf16())
        return std::nullopt;
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const qsizetype amp = text.indexOf(u'&', i);
        if (amp < 0) {
            out += QStringView(text).mid(i);
            break;
        }
        out += QStringView(text).mid(i, amp - i);
        qsizetype j = amp + 1;
        if (j < n && text[j] == u'#') {
            const bool hex = j + 1 < n && (text[j + 1] == u'x' || text[j + 1] == u'X');
            j += hex ? 2 : 1;
            const qsizetype digits = j;
            char32_t code = 0;
            for (; j < n && j - digits < 7; ++j) {
                const int d = digitValue(text[j], hex);
                if (d < 0) break;
                code = code * (hex ? 16 : 10) + char32_t(d);
            }
            if (j == digits || j >= n || text[j] != u';' || !plainCodePoint(code))
                return std::nullopt;
            out += QString::fromUcs4(&code, 1);
            i = j + 1;
            continue;
        }
        while (j < n && isAsciiAlnum(text[j])) ++j;
        if (j == amp + 1) {  // "& ", "&&": the ampersand is text
            out += u'&';
            i = amp + 1;
            continue;
        }
        const QStringView name = QStringView(text).mid(amp + 1, j - amp - 1);
        if (j < n && text[j] == u';') {
            if (const std::optional<QString> named = HtmlEntities::find(name)) {
                out += *named;
                i = j + 1;
                continue;
            }
        }
        // "AT&T", "Q&A": no name starts the run, so the ampersand is text; a known name
        // without its ";" is decoded by HTML's own rules.
        for (qsizetype k = 1; k <= std::min<qsizetype>(name.size(), kLongestReferenceName); ++k) {
            if (HtmlEntities::find(name.left(k))) return std::nullopt;
        }
        out += u'&';
        i = amp + 1;
    }
    return out;
}

}  // namespace

QString NullableStringX::unEscapeHtml(const QString& html) {
    if (html.isEmpty()) return html;
    QString bounded = html.size() > kMaxHtmlChars ? html.left(kMaxHtmlChars) : html;
    if (nestingDepth(bounded) > kMaxHtmlDepth) bounded = withoutMarkup(bounded);
    // A fragment in a <div>: text is read as body content, not as the document's head.
    return textOfFragment(bounded, GUMBO_TAG_DIV).value_or(html);
}

std::optional<QString> NullableStringX::unEscapeHtml(const std::optional<QString>& html) {
    if (!html) return std::nullopt;
    return unEscapeHtml(*html);
}

QString NullableStringX::decodeHtmlReferences(const QString& text) {
    if (!text.contains(u'&')) return text;
    if (std::optional<QString> decoded = decodeCommonReferences(text)) return *decoded;
    // A textarea's content is RCDATA: references are decoded, tags and comments stay text.
    return textOfFragment(text, GUMBO_TAG_TEXTAREA).value_or(text);
}

std::optional<QString> NullableStringX::decodeHtmlReferences(const std::optional<QString>& text) {
    if (!text) return std::nullopt;
    return decodeHtmlReferences(*text);
}

std::optional<std::chrono::microseconds> NullableStringX::parsedDuration(const QString& text) {
    if (text == u"null") return std::nullopt;
    const QStringList parts = text.split(u':');
    bool ok = false;
    const double seconds = parts.last().toDouble(&ok);
    if (!ok || !std::isfinite(seconds)) {
        throw FormatException("Invalid duration: " + text.toStdString());
    }
    auto integer = [&text](const QString& piece) {
        bool good = false;
        const qint64 v = piece.toLongLong(&good);
        if (!good) throw FormatException("Invalid duration: " + text.toStdString());
        return v;
    };
    const qint64 minutes = parts.size() >= 2 ? integer(parts[parts.size() - 2]) : 0;
    const qint64 hours = parts.size() >= 3 ? integer(parts[parts.size() - 3]) : 0;
    // std::llround rounds halves away from zero.
    const qint64 micros =
        hours * 3'600'000'000LL + minutes * 60'000'000LL + std::llround(seconds * 1'000'000.0);
    return std::chrono::microseconds(micros);
}

QString NullableStringX::toDurationText(std::chrono::microseconds duration) {
    qint64 us = duration.count();
    const bool negative = us < 0;
    if (negative) us = -us;
    const qint64 hours = us / 3'600'000'000LL;
    const qint64 minutes = (us / 60'000'000LL) % 60;
    const qint64 seconds = (us / 1'000'000LL) % 60;
    const qint64 fraction = us % 1'000'000LL;
    return (negative ? u"-"_s : QString()) + QString::number(hours) + u':' +
           QString::number(minutes).rightJustified(2, u'0') + u':' +
           QString::number(seconds).rightJustified(2, u'0') + u'.' +
           QString::number(fraction).rightJustified(6, u'0');
}

qint64 NullableStringX::extendedVersion(const QString& text) {
    QString cleaned = text;
    cleaned.remove(u'v');
    const QStringList parts = cleaned.split(u'.');
    if (parts.size() < 3) throw FormatException("Invalid version: " + text.toStdString());
    qint64 numbers[3];
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        numbers[i] = parts[i].toLongLong(&ok);
        if (!ok) throw FormatException("Invalid version: " + text.toStdString());
    }
    return numbers[0] * 100000 + numbers[1] * 1000 + numbers[2];
}
