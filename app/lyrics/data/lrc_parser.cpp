#include "lyrics/data/lrc_parser.h"

#include <QRegularExpression>
#include <QStringList>
#include <QStringView>

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

bool lrcIsDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// The digits of `s` from `at`, at least `least` and at most `most` of them: their value and
// count. Capped in length, so nothing can overflow.
std::optional<std::pair<qint64, int>> lrcDigits(QStringView s, qsizetype at, int least, int most) {
    qint64 value = 0;
    int count = 0;
    while (at + count < s.size() && count < most && lrcIsDigit(s[at + count])) {
        value = value * 10 + (s[at + count].unicode() - u'0');
        ++count;
    }
    if (count < least) return std::nullopt;
    return std::pair{value, count};
}

bool lrcFractionMark(QChar c) {
    return c == u'.' || c == u',';
}

// Hundredths written with one to three digits, as milliseconds.
qint64 lrcFractionMs(const std::pair<qint64, int>& digits) {
    return digits.first * (digits.second == 1 ? 100 : digits.second == 2 ? 10 : 1);
}

// A time tag at the start of `s`, in every form players write: "[mm:ss]", "[mm:ss.x]" to
// "[mm:ss.xxx]", the fraction also after "," or ":" ("[mm:ss:xx]"), with one to three digits
// of minutes, and "[h:mm:ss.xx]" with hours. Its time and length, else none.
std::optional<std::pair<qint64, qsizetype>> lrcTimeTag(QStringView s) {
    if (s.isEmpty() || s[0] != u'[') return std::nullopt;
    const auto minutes = lrcDigits(s, 1, 1, 3);
    if (!minutes) return std::nullopt;
    qsizetype at = 1 + minutes->second;
    if (at >= s.size() || s[at] != u':') return std::nullopt;
    const auto seconds = lrcDigits(s, at + 1, 2, 2);
    if (!seconds) return std::nullopt;
    at += 3;
    qint64 time = minutes->first * 60000 + seconds->first * 1000;
    if (at < s.size() && (lrcFractionMark(s[at]) || s[at] == u':')) {
        const bool colon = s[at] == u':';
        const auto third = lrcDigits(s, at + 1, colon ? 2 : 1, colon ? 2 : 3);
        if (!third) return std::nullopt;
        at += 1 + third->second;
        if (colon && at < s.size() && lrcFractionMark(s[at])) {
            // "[h:mm:ss.xx]": the fields were hours, minutes and seconds.
            const auto fraction = lrcDigits(s, at + 1, 1, 3);
            if (!fraction) return std::nullopt;
            at += 1 + fraction->second;
            time = minutes->first * 3600000 + seconds->first * 60000 + third->first * 1000 +
                   lrcFractionMs(*fraction);
        } else {
            time += lrcFractionMs(*third);
        }
    }
    if (at >= s.size() || s[at] != u']') return std::nullopt;
    return std::pair{time, at + 1};
}

// "[key:value]" with a key of letters: ID tags of any name ("ar", "offset", "id", "tool"),
// in any case, the value possibly empty. Its key in lower case and its value.
std::optional<std::pair<QString, QString>> lrcIdTag(const QString& line) {
    static const QRegularExpression tag(u"^\\[([A-Za-z][A-Za-z0-9_ -]*):(.*)\\]$"_s);
    const auto match = tag.match(line);
    if (!match.hasMatch()) return std::nullopt;
    return std::pair{match.captured(1).trimmed().toLower(), match.captured(2).trimmed()};
}

// The text as lines: without a byte-order mark, CRLF and CR read as LF.
QStringList lrcLines(const QString& text) {
    QString normal = text;
    if (normal.startsWith(QChar(0xFEFF))) normal.remove(0, 1);
    normal.replace(u"\r\n"_s, u"\n"_s);
    normal.replace(u'\r', u'\n');
    return normal.split(u'\n');
}

// Word stamps of the extended form ("<00:12.50>word") are timing, not text.
QString lrcWithoutWordStamps(const QString& text) {
    static const QRegularExpression stamp(u"<\\d{1,3}:\\d{2}(?::\\d{2})?(?:[.,:]\\d{1,3})?>"_s);
    QString plain = text;
    // Again while one goes: "<<00:01.00>00:02.00>" leaves a stamp behind.
    while (plain.contains(u'<')) {
        const qsizetype before = plain.size();
        plain.remove(stamp);
        if (plain.size() == before) break;
    }
    return plain.size() == text.size() ? text : plain.simplified();
}

struct LrcScan {
    QList<LrcLine> lines;
};

LrcScan lrcScan(const QString& text) {
    const QStringList raw = lrcLines(text);
    // "[offset:+500]" anywhere: positive shows every line that much sooner.
    qint64 offset = 0;
    for (const QString& line : raw) {
        const auto tag = lrcIdTag(line.trimmed());
        if (!tag || tag->first != u"offset"_s) continue;
        bool ok = false;
        const qint64 value = tag->second.toLongLong(&ok);
        // Beyond a day it is not an offset: ignored rather than overflowing.
        if (ok && value > -86400000 && value < 86400000) offset = value;
        break;
    }

    LrcScan scan;
    bool severalTags = false;
    for (const QString& rawLine : raw) {
        const QString line = lrcWithoutWordStamps(rawLine.trimmed());
        if (line.isEmpty()) continue;
        QList<qint64> times;
        qsizetype at = 0;
        // Every tag in front of the words, blanks between them allowed.
        while (const auto tag = lrcTimeTag(QStringView(line).mid(at))) {
            times.append(tag->first);
            at += tag->second;
            while (at < line.size() && line.at(at).isSpace()) ++at;
        }
        // ID tags, plain words and broken stamps: skipped.
        if (times.isEmpty()) continue;
        severalTags = severalTags || times.size() > 1;
        const QString words = line.mid(at).trimmed();
        for (const qint64 time : times)
            scan.lines.append(LrcLine{std::max<qint64>(0, time - offset), words});
    }
    // "[00:03.00][00:09.00]Chorus" is sung twice: into the order of time. Other files keep
    // the order they were written in.
    if (severalTags)
        std::stable_sort(
            scan.lines.begin(), scan.lines.end(),
            [](const LrcLine& a, const LrcLine& b) { return a.timestampMs < b.timestampMs; });
    return scan;
}

}  // namespace

bool LrcParser::isValid(const QString& text) {
    // One timed line is synced lyrics too; the lines without a stamp are skipped.
    return !lrcScan(text).lines.isEmpty();
}

QList<LrcLine> LrcParser::parse(const QString& text) {
    return lrcScan(text).lines;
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
