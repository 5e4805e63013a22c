#pragma once

#include <QString>

#include <string_view>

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

private:
    static std::u16string_view view(const QString& s) {
        return {reinterpret_cast<const char16_t*>(s.utf16()), static_cast<size_t>(s.size())};
    }
};
