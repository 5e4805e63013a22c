#include "local_audio/data/natural_order.h"

#include <algorithm>
#include <cstring>

namespace {

bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// A digit run becomes u'0' (so that against any other character it orders like a digit),
// the count of its significant digits, then those digits: runs of equal value give equal
// keys and a longer number sorts after a shorter one.
template <typename Out>
void writeKey(const char16_t* s, qsizetype n, Out&& out) {
    qsizetype i = 0;
    while (i < n) {
        if (!isDigit(s[i])) {
            out(s[i]);
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < n && isDigit(s[end])) ++end;
        qsizetype first = i;
        while (first < end && s[first] == u'0') ++first;
        const qsizetype digits = end - first;
        out(u'0');
        out(static_cast<char16_t>(std::min<qsizetype>(digits, 0xFFFF)));
        for (qsizetype k = first; k < end; ++k) out(s[k]);
        i = end;
    }
}

// Most titles are plain ASCII: lower-cased here without a copy of the text.
template <typename Out>
void writeLowerKey(const QString& text, Out&& out) {
    const auto* s = reinterpret_cast<const char16_t*>(text.constData());
    const qsizetype n = text.size();
    bool ascii = true;
    for (qsizetype i = 0; i < n && ascii; ++i) ascii = s[i] < 0x80;
    if (!ascii) {
        const QString lower = text.toLower();
        writeKey(reinterpret_cast<const char16_t*>(lower.constData()), lower.size(), out);
        return;
    }
    writeKey(s, n, [&out](char16_t c) { out(c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c); });
}

}  // namespace

QString NaturalOrder::sortKey(const QString& text) {
    QString key;
    key.reserve(text.size() + 4);
    writeLowerKey(text, [&key](char16_t c) { key.append(QChar(c)); });
    return key;
}

void NaturalOrder::appendKeyBytes(const QString& text, std::string& out) {
    writeLowerKey(text, [&out](char16_t c) {
        out.push_back(static_cast<char>(c >> 8));
        out.push_back(static_cast<char>(c & 0xFF));
    });
}

int NaturalOrder::compareCaseInsensitive(const QString& a, const QString& b) {
    const int c = view(sortKey(a)).compare(view(sortKey(b)));
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

// Keys as big-endian bytes in one buffer: memcmp then orders them like their code units, and
// the first eight bytes as one integer settle most comparisons without touching the buffer.
std::vector<qsizetype> NaturalOrder::sortedIndices(const std::vector<QString>& texts) {
    struct Entry {
        std::uint64_t prefix;
        size_t offset;
        size_t length;
        qsizetype index;
    };
    std::string bytes;
    std::vector<Entry> entries;
    entries.reserve(texts.size());
    size_t total = 0;
    for (const QString& text : texts) total += size_t(text.size()) * 2 + 8;
    bytes.reserve(total);
    for (size_t i = 0; i < texts.size(); ++i) {
        const size_t offset = bytes.size();
        appendKeyBytes(texts[i], bytes);
        entries.push_back({0, offset, bytes.size() - offset, static_cast<qsizetype>(i)});
    }
    for (Entry& e : entries) {
        // Zero padding keeps the order: a shorter key that matches so far sorts first.
        for (size_t k = 0; k < 8; ++k) {
            const auto byte = k < e.length ? static_cast<unsigned char>(bytes[e.offset + k]) : 0u;
            e.prefix = (e.prefix << 8) | byte;
        }
    }
    const char* data = bytes.data();
    std::sort(entries.begin(), entries.end(), [data](const Entry& a, const Entry& b) {
        if (a.prefix != b.prefix) return a.prefix < b.prefix;
        const int c = std::memcmp(data + a.offset, data + b.offset, std::min(a.length, b.length));
        if (c != 0) return c < 0;
        if (a.length != b.length) return a.length < b.length;
        return a.index < b.index;
    });
    std::vector<qsizetype> order;
    order.reserve(entries.size());
    for (const Entry& e : entries) order.push_back(e.index);
    return order;
}
