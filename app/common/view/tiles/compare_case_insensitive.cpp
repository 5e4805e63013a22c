/*
 * Compares two lower-cased texts by walking both at once, taking digit runs as numbers and other
 * characters one by one. The first difference decides.
 */
#include "common/view/tiles/compare_case_insensitive.h"

namespace {

// ASCII digits only; other scripts' digits compare as plain characters.
bool isDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

int sign(int v) {
    return v < 0 ? -1 : v > 0 ? 1 : 0;
}

}  // namespace

int compareCaseInsensitive(const QString& a, const QString& b) {
    const QString la = a.toLower();
    const QString lb = b.toLower();
    const char16_t* x = reinterpret_cast<const char16_t*>(la.utf16());
    const char16_t* y = reinterpret_cast<const char16_t*>(lb.utf16());
    const qsizetype nx = la.size(), ny = lb.size();
    qsizetype i = 0, j = 0;
    while (i < nx && j < ny) {
        if (isDigit(x[i]) && isDigit(y[j])) {
            // Compare the runs as numbers without parsing them: skip leading zeros, then the
            // longer run is larger, else the first differing digit decides.
            while (i < nx && x[i] == u'0') ++i;
            while (j < ny && y[j] == u'0') ++j;
            qsizetype ei = i, ej = j;
            while (ei < nx && isDigit(x[ei])) ++ei;
            while (ej < ny && isDigit(y[ej])) ++ej;
            // "Track 7" comes before "track 12", as length 1 is less than 2. "007" equals "7", and
            // runs of zeros are equal at length 0.
            const qsizetype lenX = ei - i, lenY = ej - j;
            if (lenX != lenY) return lenX < lenY ? -1 : 1;
            for (; i < ei; ++i, ++j) {
                if (x[i] != y[j]) return x[i] < y[j] ? -1 : 1;
            }
            // Both indexes now stand just past their runs.
            continue;
        }
        if (x[i] != y[j]) return sign(int(x[i]) - int(y[j]));
        ++i;
        ++j;
    }
    const bool endX = i >= nx, endY = j >= ny;
    if (endX && endY) return 0;
    return endX ? -1 : 1;
}
