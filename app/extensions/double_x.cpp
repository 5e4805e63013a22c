#include "extensions/double_x.h"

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
        auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
        std::string text(buf, res.ptr);
        if (text.find('.') == std::string::npos) text += ".0";
        return QString::fromLatin1(text);
    }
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
