#include "local_audio/view/cover_decoder.h"

#include <QBuffer>
#include <QImageReader>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

QImage CoverDecoder::decodeNow(const QByteArray& bytes, int pixelSide) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    const QSize stored = reader.size();
    if (stored.isValid() && !stored.isEmpty()) {
        // Cover the square: the shorter side becomes pixelSide.
        reader.setScaledSize(stored.scaled(pixelSide, pixelSide, Qt::KeepAspectRatioByExpanding));
    }
    QImage image = reader.read();
    if (!image.isNull() && (image.width() > pixelSide * 2 || image.height() > pixelSide * 2)) {
        // A format without scaled decoding: bring it down once here, off the UI thread.
        image = image.scaled(pixelSide, pixelSide, Qt::KeepAspectRatioByExpanding,
                             Qt::SmoothTransformation);
    }
    return image;
}

QCoro::Task<QImage> CoverDecoder::decode(QByteArray bytes, int pixelSide) {
    // Started as a statement of its own: g++ 12 mishandles lambdas with captures inside a
    // co_await expression.
    QFuture<QImage> decoding =
        QtConcurrent::run(&CoverDecoder::decodeNow, std::move(bytes), pixelSide);
    co_return co_await decoding;
}
