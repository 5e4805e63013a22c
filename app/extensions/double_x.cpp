/*
 * Writes a double as text with the shortest digits that read back to the same value. Magnitudes
 * from 1e-6 up to, but not including, 1e21 become plain decimals with at least one digit after the
 * point; others keep an exponent. NaN, infinities and zero are answered first.
 */
#include "extensions/double_x.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

using namespace Qt::StringLiterals;

QString DoubleX::toDecimalText(double value) {
    if (std::isnan(value)) return u"NaN"_s;
    if (std::isinf(value)) return value > 0 ? u"Infinity"_s : u"-Infinity"_s;
    if (value == 0) return std::signbit(value) ? u"-0.0"_s : u"0.0"_s;
    char buf[64];
    const double magnitude = std::fabs(value);
    if (magnitude >= 1e-6 && magnitude < 1e21) {
        // Shortest round-trip digits, placed as plain decimal: 1.2345678901234568e+20 is
        // written 123456789012345680000.0, not with the exact binary value's digits.
        auto res = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific);
        const std::string sci(buf, res.ptr);
        const auto e = sci.find('e');
        std::string digits = sci.substr(0, e);
        digits.erase(std::remove(digits.begin(), digits.end(), '.'), digits.end());
        // For 125, "1.25e+02" gives the digits 125 and pointAt 3.
        const int pointAt = std::stoi(sci.substr(e + 1)) + 1;  // digits before the point
        std::string text;
        const int n = static_cast<int>(digits.size());
        if (pointAt >= n) {
            // 1000 has the digit 1 and pointAt 4: three zeros are added, giving 1000.0.
            text = digits + std::string(static_cast<size_t>(pointAt - n), '0') + ".0";
        } else if (pointAt <= 0) {
            // 0.0012 has the digits 12 and pointAt -2: two zeros follow the point.
            text = "0." + std::string(static_cast<size_t>(-pointAt), '0') + digits;
        } else {
            text = digits.substr(0, static_cast<size_t>(pointAt)) + "." +
                   digits.substr(static_cast<size_t>(pointAt));
        }
        return QString::fromLatin1((value < 0 ? "-" : "") + text);
    }
    // Takes the signed value, so no sign is added later.
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    std::string text(buf, res.ptr);
    // "1.5e-07" -> "1.5e-7": no leading zeros in the exponent.
    const auto e = text.find('e');
    if (e != std::string::npos && e + 2 < text.size()) {
        std::string mantissa = text.substr(0, e);
        const char sign = text[e + 1];
        std::string digits = text.substr(e + 2);
        while (digits.size() > 1 && digits.front() == '0') digits.erase(digits.begin());
        text = mantissa + 'e' + sign + digits;
    }
    return QString::fromLatin1(text);
}
