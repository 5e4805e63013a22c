#pragma once

#include <QByteArray>
#include <QImage>

#include <qcoro/qcorotask.h>

// Decodes cover bytes on a worker, straight at the size they are drawn (square `pixelSide`,
// aspect kept, covering the square), never at the size stored in the file. A null image when
// the bytes are no picture.
class CoverDecoder {
public:
    static QCoro::Task<QImage> decode(QByteArray bytes, int pixelSide);
    static QImage decodeNow(const QByteArray& bytes, int pixelSide);
};
