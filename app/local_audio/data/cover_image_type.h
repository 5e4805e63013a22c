#pragma once

#include <QByteArray>
#include <QString>

// The image format of cover bytes, told from their first bytes (never from a file name).
struct CoverImageType {
    // "image/png", "image/jpeg", "image/gif", "image/webp", "image/bmp"; "image/png" for
    // anything else, the type the library has always assumed.
    static QString mimeType(const QByteArray& bytes);
    // ".png", ".jpg", ".gif", ".webp", ".bmp", matching mimeType.
    static QString extension(const QByteArray& bytes);
};
