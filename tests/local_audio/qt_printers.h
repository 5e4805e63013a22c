#pragma once

#include <QString>

#include <ostream>

// Readable QString values in test failure messages (found by gtest through ADL).
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}
