/*
 * Recognises an image format by its leading signature bytes and words the result as a media type
 * or a file extension. Both public methods switch on the same detection, so the two answers agree
 * for the same bytes.
 */
#include "local_audio/data/cover_image_type.h"

using namespace Qt::StringLiterals;

namespace {

enum class Kind { png, jpeg, gif, webp, bmp };

Kind detect(const QByteArray& b) {
    if (b.startsWith("\xFF\xD8\xFF")) return Kind::jpeg;
    if (b.startsWith("GIF87a") || b.startsWith("GIF89a")) return Kind::gif;
    // RIFF is a container shared with other formats such as WAV, so the form type at bytes 8 to 11
    // decides; bytes 4 to 7 hold a size and are skipped.
    if (b.size() >= 12 && b.startsWith("RIFF") && b.mid(8, 4) == "WEBP") return Kind::webp;
    if (b.startsWith("BM")) return Kind::bmp;
    // Empty and unrecognised data end here too, so this result does not prove that the bytes are a
    // PNG.
    return Kind::png;
}

}  // namespace

QString CoverImageType::mimeType(const QByteArray& bytes) {
    switch (detect(bytes)) {
        case Kind::jpeg:
            return u"image/jpeg"_s;
        case Kind::gif:
            return u"image/gif"_s;
        case Kind::webp:
            return u"image/webp"_s;
        case Kind::bmp:
            return u"image/bmp"_s;
        case Kind::png:
            break;
    }
    return u"image/png"_s;
}

QString CoverImageType::extension(const QByteArray& bytes) {
    switch (detect(bytes)) {
        case Kind::jpeg:
            return u".jpg"_s;
        case Kind::gif:
            return u".gif"_s;
        case Kind::webp:
            return u".webp"_s;
        case Kind::bmp:
            return u".bmp"_s;
        case Kind::png:
            break;
    }
    return u".png"_s;
}
