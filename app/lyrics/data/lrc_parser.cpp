#include "lyrics/data/lrc_parser.h"

#include <QStringList>
#include <QStringView>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

constexpr int lrcTimeTagLength = 10;  // "[mm:ss.xx]"

bool lrcIsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

int lrcTwoDigits(QStringView s, int at) {
    return (s[at].unicode() - u'0') * 10 + (s[at + 1].unicode() - u'0');
}

// The time of a line that begins with "[mm:ss.xx]", else none. Exactly two digits per field,
// so a negative, malformed or over-long tag is no time tag and nothing can overflow.
std::optional<qint64> lrcTimeTag(QStringView line) {
    if (line.size() < lrcTimeTagLength) return std::nullopt;
    if (line[0] != u'[' || line[3] != u':' || line[6] != u'.' || line[9] != u']')
        return std::nullopt;
    for (int i : {1, 2, 4, 5, 7, 8})
        if (!lrcIsDigit(line[i])) return std::nullopt;
    return qint64(lrcTwoDigits(line, 1)) * 60000 + qint64(lrcTwoDigits(line, 4)) * 1000 +
           qint64(lrcTwoDigits(line, 7)) * 10;
}

bool lrcIsIdTag(QStringView line) {
    static const QStringList tags = {u"ti"_s, u"ar"_s, u"al"_s,     u"au"_s,     u"by"_s,
                                     u"re"_s, u"ve"_s, u"length"_s, u"offset"_s, u"la"_s};
    if (!line.startsWith(u'[') || !line.endsWith(u']')) return false;
    const qsizetype colon = line.indexOf(u':');
    if (colon < 0) return false;
    const QStringView tag = line.mid(1, colon - 1);
    for (const QString& t : tags)
        if (tag == t) return line.size() > colon + 2;  // a value of at least one character
    return false;
}

// The text as lines: without a byte-order mark, CRLF and CR read as LF.
QStringList lrcLines(const QString& text) {
    QString normal = text;
    if (normal.startsWith(QChar(0xFEFF))) normal.remove(0, 1);
    normal.replace(u"\r\n"_s, u"\n"_s);
    normal.replace(u'\r', u'\n');
    return normal.split(u'\n');
}

}  // namespace

bool LrcParser::isValid(const QString& text) {
    int timeLines = 0;
    for (const QString& raw : lrcLines(text.trimmed())) {
        const QString line = raw.trimmed();
        if (line.isEmpty()) continue;
        if (lrcTimeTag(line)) {
            ++timeLines;
        } else if (timeLines > 0 || !lrcIsIdTag(line)) {
            return false;
        }
    }
    return timeLines >= 2;
}

QList<LrcLine> LrcParser::parse(const QString& text) {
    QList<LrcLine> lines;
    for (const QString& raw : lrcLines(text)) {
        const QString line = raw.trimmed();
        if (const auto time = lrcTimeTag(line))
            lines.append(LrcLine{*time, line.mid(lrcTimeTagLength).trimmed()});
    }
    return lines;
}

QString LrcParser::lineText(const LrcLine& line) {
    const qint64 ms = line.timestampMs;
    auto two = [](qint64 v) { return u"%1"_s.arg(v, 2, 10, QLatin1Char('0')); };
    return u"["_s + two(ms / 60000 % 60) + u":"_s + two(ms / 1000 % 60) + u"."_s +
           two(ms % 1000 / 10) + u"]"_s + line.text;
}

QString LrcParser::toText(const QList<LrcLine>& lines) {
    QStringList out;
    out.reserve(lines.size());
    for (const LrcLine& l : lines) out.append(lineText(l));
    return out.join(u'\n');
}
