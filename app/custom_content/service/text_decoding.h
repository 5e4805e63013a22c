#pragma once

#include <QByteArray>
#include <QString>

// Decoders for the files other programs write, beyond what QStringDecoder always offers.
struct TextDecoding {
    // Windows-1252: Latin-1 with typographic characters (’ – € …) in 0x80 to 0x9F; the five
    // bytes it leaves unassigned keep their Latin-1 reading.
    static QString windows1252(const QByteArray& bytes);
};
