#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The genre of a title from the genre texts of its tags: a "(n)" text names a row of the
// ID3v1 genre list (keys "00" to "99", then "100" to "191"); every genre gets each word
// capitalised. Pure; safe on worker threads.
struct TagGenre {
    static std::optional<QString> fromTagTexts(const QStringList& genres);
};
