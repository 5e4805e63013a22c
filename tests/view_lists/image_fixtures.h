/*
 * Encodes single-colour pictures in memory as PNG or JPEG bytes, so that tests need no image
 * files.
 */
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>

// Pictures made at test time.
inline QByteArray pngBytes(int width, int height, QColor color = QColor(200, 40, 40),
                           QImage::Format format = QImage::Format_RGB32) {
    QImage image(width, height, format);
    if (format == QImage::Format_Mono) {
        // A one-bit image holds indexes rather than colours: all pixels get index 0 and the colour
        // argument is ignored.
        image.fill(0);
    } else {
        image.fill(color);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

inline QByteArray jpegBytes(int width, int height, QColor color = QColor(20, 120, 200)) {
    QImage image(width, height, QImage::Format_RGB32);
    // JPEG is lossy, so a decoded pixel may differ slightly from this colour.
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}
