#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The genre of a title from the genre texts of its tags: "(n)" and "(n)Text" name row n of
// the ID3v1 genre list (0 to 191, leading zeros allowed); other text in parentheses and a
// number beyond the list name none; every genre gets each word capitalised. Pure; safe on
// worker threads.
struct TagGenre {
    static std::optional<QString> fromTagTexts(const QStringList& genres);
};
