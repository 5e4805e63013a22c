#pragma once

#include <QHash>
#include <QString>

#include <cstddef>
#include <functional>

// One language of the search filters: the code that searches and preferences use and the
// English name that the pickers show and match. Hashed by code alone.
struct SimpleLanguage {
    QString code;
    QString name;

    bool operator==(const SimpleLanguage&) const = default;
};

inline size_t qHash(const SimpleLanguage& language, size_t seed = 0) noexcept {
    return qHash(language.code, seed);
}

template <>
struct std::hash<SimpleLanguage> {
    std::size_t operator()(const SimpleLanguage& language) const noexcept {
        return qHash(language.code);
    }
};
