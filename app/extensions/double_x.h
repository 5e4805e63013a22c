#pragma once

#include <QString>

// Text of real numbers as stored files and names expect them.
struct DoubleX {
    // The shortest decimal that reads back as the same number, with at least one digit
    // after the point: 3600000.0, 250.5, 0.1. Exponent form only below 1e-6 or from 1e21 on
    // (1e-7, 1e+21). NaN and infinities give "NaN", "Infinity" and "-Infinity".
    static QString toDecimalText(double value);
};
