#include "local_audio/data/natural_order.h"

namespace {

bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

}  // namespace

// A digit run becomes u'0' (so that against any other character it orders like a digit),
// the count of its significant digits, then those digits: runs of equal value give equal
// keys and a longer number sorts after a shorter one.
QString NaturalOrder::sortKey(const QString& text) {
    const QString lower = text.toLower();
    const auto* s = reinterpret_cast<const char16_t*>(lower.utf16());
    const qsizetype n = lower.size();
    QString key;
    key.reserve(n + 4);
    qsizetype i = 0;
    while (i < n) {
        if (!isDigit(s[i])) {
            key.append(QChar(s[i]));
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < n && isDigit(s[end])) ++end;
        qsizetype first = i;
        while (first < end && s[first] == u'0') ++first;
        const qsizetype digits = end - first;
        key.append(QChar(u'0'));
        key.append(QChar(static_cast<char16_t>(std::min<qsizetype>(digits, 0xFFFF))));
        for (qsizetype k = first; k < end; ++k) key.append(QChar(s[k]));
        i = end;
    }
    return key;
}

int NaturalOrder::compareCaseInsensitive(const QString& a, const QString& b) {
    const int c = view(sortKey(a)).compare(view(sortKey(b)));
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}
