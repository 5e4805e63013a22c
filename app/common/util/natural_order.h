#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Case-insensitive natural order: both texts lower-cased, each run of decimal digits
// compared by its numeric value, every other character by its UTF-16 code unit, and a text
// that is a prefix of the other first ("Track 2" before "track 10").
//
// Sorting many texts: build each sortKey once; keys compare with keyLess in the same order
// as compareCaseInsensitive compares the texts.
class NaturalOrder {
public:
    // <0, 0 or >0.
    static int compareCaseInsensitive(const QString& a, const QString& b);

    // A key whose plain code-unit order is the natural order of the texts.
    static QString sortKey(const QString& text);
    static bool keyLess(const QString& a, const QString& b) { return view(a) < view(b); }

    // sortKey's code units as big-endian bytes, appended to `out`.
    static void appendKeyBytes(const QString& text, std::string& out);
    // The same bytes on their own: stored with a title, ordered by the database's byte order.
    static QByteArray keyBytes(const QString& text);

    // The indices of `texts` in natural order, equal texts in their original order.
    static std::vector<qsizetype> sortedIndices(const std::vector<QString>& texts);

private:
    static std::u16string_view view(const QString& s) {
        return {reinterpret_cast<const char16_t*>(s.utf16()), static_cast<size_t>(s.size())};
    }
};
