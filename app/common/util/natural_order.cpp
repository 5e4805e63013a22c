#include "common/util/natural_order.h"

#include "platform/parallel.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

bool isDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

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

QByteArray NaturalOrder::keyBytes(const QString& text) {
    QByteArray out;
    out.reserve(2 * text.size() + 8);
    writeLowerKey(text, [&out](char16_t c) {
        out.append(static_cast<char>(c >> 8));
        out.append(static_cast<char>(c & 0xFF));
    });
    // Never null: a null array would be stored as NULL, which sorts apart from the empty key.
    if (out.isNull()) out = QByteArray("", 0);
    return out;
}

int NaturalOrder::compareCaseInsensitive(const QString& a, const QString& b) {
    const int c = view(sortKey(a)).compare(view(sortKey(b)));
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

// Keys as big-endian bytes: memcmp then orders them like their code units, and the first
// eight bytes as one integer settle most comparisons without touching the bytes. Large lists
// build keys and sort on all cores, then merge the sorted runs.
std::vector<qsizetype> NaturalOrder::sortedIndices(const std::vector<QString>& texts) {
    struct Entry {
        std::uint64_t prefix;
        const char* data;
        size_t length;
        qsizetype index;
    };
    auto less = [](const Entry& a, const Entry& b) {
        if (a.prefix != b.prefix) return a.prefix < b.prefix;
        const int c = std::memcmp(a.data, b.data, std::min(a.length, b.length));
        if (c != 0) return c < 0;
        if (a.length != b.length) return a.length < b.length;
        return a.index < b.index;
    };
    const qsizetype count = qsizetype(texts.size());
    constexpr qsizetype kPerChunk = 8192;
    const int chunks = Parallel::chunkCount(count, kPerChunk);
    auto buffers = std::vector<std::string>(size_t(chunks));
    auto runs = std::vector<std::vector<Entry>>(size_t(chunks));
    // Each chunk fills locals and stores them once at the end: neighbouring vector headers
    // share cache lines, and growing them in place from several threads would fight over them.
    Parallel::forChunks(count, kPerChunk, [&](int chunk, qsizetype begin, qsizetype end) {
        std::string bytes;
        size_t total = 0;
        for (qsizetype i = begin; i < end; ++i) total += size_t(texts[size_t(i)].size()) * 2 + 8;
        bytes.reserve(total);
        std::vector<size_t> offsets;
        offsets.reserve(size_t(end - begin) + 1);
        for (qsizetype i = begin; i < end; ++i) {
            offsets.push_back(bytes.size());
            appendKeyBytes(texts[size_t(i)], bytes);
        }
        offsets.push_back(bytes.size());
        std::vector<Entry> run;
        run.reserve(size_t(end - begin));
        for (qsizetype i = begin; i < end; ++i) {
            const size_t k = size_t(i - begin);
            Entry e{0, bytes.data() + offsets[k], offsets[k + 1] - offsets[k], i};
            // Zero padding keeps the order: a shorter key that matches so far sorts first.
            for (size_t b = 0; b < 8; ++b)
                e.prefix =
                    (e.prefix << 8) | (b < e.length ? static_cast<unsigned char>(e.data[b]) : 0u);
            run.push_back(e);
        }
        std::sort(run.begin(), run.end(), less);
        // Moving a string keeps its heap buffer, so the entries' pointers stay valid.
        buffers[size_t(chunk)] = std::move(bytes);
        runs[size_t(chunk)] = std::move(run);
    });
    while (runs.size() > 1) {
        std::vector<std::vector<Entry>> merged;
        for (size_t r = 0; r + 1 < runs.size(); r += 2) {
            std::vector<Entry> both;
            both.reserve(runs[r].size() + runs[r + 1].size());
            std::merge(runs[r].begin(), runs[r].end(), runs[r + 1].begin(), runs[r + 1].end(),
                       std::back_inserter(both), less);
            merged.push_back(std::move(both));
        }
        if (runs.size() % 2 == 1) merged.push_back(std::move(runs.back()));
        runs = std::move(merged);
    }
    std::vector<qsizetype> order;
    order.reserve(texts.size());
    if (!runs.empty())
        for (const Entry& e : runs.front()) order.push_back(e.index);
    return order;
}
