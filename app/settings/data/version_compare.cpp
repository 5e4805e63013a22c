/*
 * Splits version texts into strings of digits and compares them part by part without converting to
 * integers. An unreadable text on either side makes isNewer false.
 */
#include "settings/data/version_compare.h"

using namespace Qt::StringLiterals;

std::optional<QStringList> VersionCompare::parts(const QString& version) {
    QString text = version.trimmed();
    if (text.startsWith(u'v') || text.startsWith(u'V')) text.remove(0, 1);
    if (text.isEmpty()) return std::nullopt;
    QStringList out;
    for (QString part : text.split(u'.')) {
        if (part.isEmpty()) return std::nullopt;
        // The explicit range refuses the other Unicode digits that QChar::isDigit would accept.
        for (QChar c : part)
            if (c < u'0' || c > u'9') return std::nullopt;
        while (part.size() > 1 && part.startsWith(u'0')) part.remove(0, 1);
        out << part;
    }
    return out;
}

// Needs parts as parts() returns them. "3.0.10" beats "3.0.9" because "10" is longer than "9", and
// "3.1" equals "3.1.0". At equal length, text order is number order.
int VersionCompare::compare(const QStringList& a, const QStringList& b) {
    const qsizetype count = std::max(a.size(), b.size());
    for (qsizetype i = 0; i < count; ++i) {
        const QString x = i < a.size() ? a[i] : u"0"_s;
        const QString y = i < b.size() ? b[i] : u"0"_s;
        // Without leading zeros the longer number is the bigger one.
        if (x.size() != y.size()) return x.size() < y.size() ? -1 : 1;
        if (const int c = QString::compare(x, y); c != 0) return c < 0 ? -1 : 1;
    }
    return 0;
}

bool VersionCompare::isNewer(const QString& candidate, const QString& installed) {
    const auto newer = parts(candidate);
    const auto current = parts(installed);
    return newer && current && compare(*newer, *current) > 0;
}
