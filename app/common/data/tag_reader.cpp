#include "common/data/tag_reader.h"

#include "common/data/tag_parse_exception.h"

#include <QFile>
#include <QFileInfo>

#include <stdexcept>

#include <taglib/aifffile.h>
#include <taglib/apefile.h>
#include <taglib/apetag.h>
#include <taglib/asffile.h>
#include <taglib/attachedpictureframe.h>
#include <taglib/fileref.h>
#include <taglib/flacfile.h>
#include <taglib/id3v2tag.h>
#include <taglib/mp4file.h>
#include <taglib/mpcfile.h>
#include <taglib/mpegfile.h>
#include <taglib/oggflacfile.h>
#include <taglib/opusfile.h>
#include <taglib/speexfile.h>
#include <taglib/textidentificationframe.h>
#include <taglib/tpropertymap.h>
#include <taglib/trueaudiofile.h>
#include <taglib/vorbisfile.h>
#include <taglib/wavfile.h>
#include <taglib/wavpackfile.h>
#include <taglib/xiphcomment.h>

using namespace Qt::StringLiterals;

namespace {

QString toQString(const TagLib::String& s) { return QString::fromUtf8(s.toCString(true)); }

std::optional<QString> text(const TagLib::String& s) {
    if (s.isEmpty()) return std::nullopt;
    return toQString(s);
}

std::optional<qint64> positive(unsigned value) {
    if (value == 0) return std::nullopt;
    return static_cast<qint64>(value);
}

std::optional<QString> firstProperty(const TagLib::PropertyMap& p, const char* key) {
    const auto it = p.find(key);
    if (it == p.end() || it->second.isEmpty()) return std::nullopt;
    return text(it->second.front());
}

std::optional<qint64> number(const QString& s) {
    bool ok = false;
    const qint64 v = s.trimmed().toLongLong(&ok);
    if (!ok || v <= 0) return std::nullopt;
    return v;
}

// "n/m" or "n", as disc and track numbers are written.
std::pair<std::optional<qint64>, std::optional<qint64>> numberPair(const std::optional<QString>& s) {
    if (!s) return {};
    const qsizetype slash = s->indexOf(u'/');
    if (slash < 0) return {number(*s), std::nullopt};
    return {number(s->left(slash)), number(s->mid(slash + 1))};
}

QByteArray bytes(const TagLib::ByteVector& v) {
    return QByteArray(v.data(), static_cast<qsizetype>(v.size()));
}

QString mimeFromMagic(const QByteArray& data) {
    if (data.startsWith("\xFF\xD8\xFF")) return u"image/jpeg"_s;
    if (data.startsWith("\x89PNG")) return u"image/png"_s;
    if (data.startsWith("GIF8")) return u"image/gif"_s;
    if (data.startsWith("BM")) return u"image/bmp"_s;
    if (data.startsWith("RIFF") && data.mid(8, 4) == "WEBP") return u"image/webp"_s;
    return {};
}

void id3v2Pictures(TagLib::ID3v2::Tag* tag, QList<TagPicture>& out) {
    if (!tag) return;
    for (auto* frame : tag->frameList("APIC")) {
        if (auto* apic = dynamic_cast<TagLib::ID3v2::AttachedPictureFrame*>(frame)) {
            out.append({bytes(apic->picture()), toQString(apic->mimeType())});
        }
    }
}

void xiphPictures(TagLib::Ogg::XiphComment* tag, QList<TagPicture>& out) {
    if (!tag) return;
    for (auto* picture : tag->pictureList()) {
        out.append({bytes(picture->data()), toQString(picture->mimeType())});
    }
}

void apePictures(TagLib::APE::Tag* tag, QList<TagPicture>& out) {
    if (!tag) return;
    const auto& items = tag->itemListMap();
    const auto it = items.find("COVER ART (FRONT)");
    if (it == items.end()) return;
    // A file name, a NUL, then the image.
    QByteArray data = bytes(it->second.binaryData());
    const qsizetype nul = data.indexOf('\0');
    if (nul >= 0) data = data.mid(nul + 1);
    out.append({data, mimeFromMagic(data)});
}

// The raw genre texts of an ID3v2 tag. TagLib turns numeric genres into its own names; the
// raw fields keep the number, which goes back into "(n)" so our own genre list names it.
QStringList id3v2Genres(TagLib::ID3v2::Tag* tag) {
    QStringList out;
    if (!tag) return out;
    const auto frames = tag->frameList("TCON");
    if (frames.isEmpty()) return out;
    auto* frame = dynamic_cast<TagLib::ID3v2::TextIdentificationFrame*>(frames.front());
    if (!frame) return out;
    for (const auto& field : frame->fieldList()) {
        QString g = toQString(field);
        bool digits = !g.isEmpty();
        for (QChar c : g) digits = digits && c.isDigit() && c.unicode() < 0x80;
        out.append(digits ? u"("_s + g + u")"_s : g);
    }
    return out;
}

TagLib::ID3v2::Tag* id3v2TagOf(TagLib::File* file) {
    if (auto* f = dynamic_cast<TagLib::MPEG::File*>(file)) return f->ID3v2Tag();
    if (auto* f = dynamic_cast<TagLib::RIFF::WAV::File*>(file)) return f->ID3v2Tag();
    if (auto* f = dynamic_cast<TagLib::RIFF::AIFF::File*>(file)) return f->tag();
    if (auto* f = dynamic_cast<TagLib::TrueAudio::File*>(file)) return f->ID3v2Tag();
    return nullptr;
}

void pictures(TagLib::File* file, QList<TagPicture>& out) {
    if (auto* id3 = id3v2TagOf(file)) {
        id3v2Pictures(id3, out);
        if (!out.isEmpty()) return;
    }
    if (auto* f = dynamic_cast<TagLib::FLAC::File*>(file)) {
        for (auto* picture : f->pictureList()) {
            out.append({bytes(picture->data()), toQString(picture->mimeType())});
        }
        if (out.isEmpty()) xiphPictures(f->xiphComment(), out);
    } else if (auto* f = dynamic_cast<TagLib::Ogg::Vorbis::File*>(file)) {
        xiphPictures(f->tag(), out);
    } else if (auto* f = dynamic_cast<TagLib::Ogg::Opus::File*>(file)) {
        xiphPictures(f->tag(), out);
    } else if (auto* f = dynamic_cast<TagLib::Ogg::FLAC::File*>(file)) {
        xiphPictures(f->tag(), out);
    } else if (auto* f = dynamic_cast<TagLib::Ogg::Speex::File*>(file)) {
        xiphPictures(f->tag(), out);
    } else if (auto* f = dynamic_cast<TagLib::MP4::File*>(file)) {
        if (f->tag() && f->tag()->contains("covr")) {
            for (const auto& art : f->tag()->item("covr").toCoverArtList()) {
                const QByteArray data = bytes(art.data());
                QString mime;
                switch (art.format()) {
                    case TagLib::MP4::CoverArt::JPEG: mime = u"image/jpeg"_s; break;
                    case TagLib::MP4::CoverArt::PNG: mime = u"image/png"_s; break;
                    case TagLib::MP4::CoverArt::BMP: mime = u"image/bmp"_s; break;
                    case TagLib::MP4::CoverArt::GIF: mime = u"image/gif"_s; break;
                    default: mime = mimeFromMagic(data); break;
                }
                out.append({data, mime});
            }
        }
    } else if (auto* f = dynamic_cast<TagLib::APE::File*>(file)) {
        apePictures(f->APETag(), out);
    } else if (auto* f = dynamic_cast<TagLib::MPC::File*>(file)) {
        apePictures(f->APETag(), out);
    } else if (auto* f = dynamic_cast<TagLib::WavPack::File*>(file)) {
        apePictures(f->APETag(), out);
    } else if (auto* f = dynamic_cast<TagLib::ASF::File*>(file)) {
        if (f->tag()) {
            const auto& attributes = f->tag()->attributeListMap();
            const auto it = attributes.find("WM/Picture");
            if (it != attributes.end()) {
                for (const auto& attribute : it->second) {
                    const auto picture = attribute.toPicture();
                    if (!picture.isValid()) continue;
                    out.append({bytes(picture.picture()), toQString(picture.mimeType())});
                }
            }
        }
    }
}

}  // namespace

TagRecord TagReader::read(const QString& path, bool withPictures) {
    // TagLib reports an unreadable file like an unparseable one; the two are told apart.
    if (!QFileInfo(path).isReadable()) {
        throw std::runtime_error("Cannot read " + path.toStdString());
    }
    const QByteArray name = QFile::encodeName(path);
    TagLib::FileRef ref(name.constData(), true, TagLib::AudioProperties::Average);
    if (ref.isNull()) {
        throw TagParseException("Could not parse the tags of " + path.toStdString());
    }
    TagLib::File* file = ref.file();
    TagRecord r;
    if (TagLib::Tag* tag = ref.tag()) {
        r.title = text(tag->title());
        r.artist = text(tag->artist());
        r.album = text(tag->album());
        r.year = positive(tag->year());
        r.trackNumber = positive(tag->track());
    }
    if (TagLib::AudioProperties* audio = ref.audioProperties()) {
        r.durationMs = audio->lengthInMilliseconds();
    }
    const TagLib::PropertyMap properties = file->properties();
    r.albumArtist = firstProperty(properties, "ALBUMARTIST");
    const auto [trackNumber, trackTotal] = numberPair(firstProperty(properties, "TRACKNUMBER"));
    if (!r.trackNumber) r.trackNumber = trackNumber;
    r.trackTotal = trackTotal ? trackTotal : [&] {
        if (auto t = firstProperty(properties, "TRACKTOTAL")) return number(*t);
        if (auto t = firstProperty(properties, "TOTALTRACKS")) return number(*t);
        return std::optional<qint64>();
    }();
    const auto [discNumber, discTotal] = numberPair(firstProperty(properties, "DISCNUMBER"));
    r.discNumber = discNumber;
    r.discTotal = discTotal;
    if (!r.discTotal) {
        if (auto t = firstProperty(properties, "DISCTOTAL")) r.discTotal = number(*t);
        else if (auto t2 = firstProperty(properties, "TOTALDISCS")) r.discTotal = number(*t2);
    }
    r.lyrics = firstProperty(properties, "LYRICS");

    if (auto* id3 = id3v2TagOf(file); id3 && !id3->frameList("TCON").isEmpty()) {
        r.genres = id3v2Genres(id3);
    } else if (const auto it = properties.find("GENRE"); it != properties.end()) {
        for (const auto& g : it->second) r.genres.append(toQString(g));
    }
    if (withPictures) {
        pictures(file, r.pictures);
        // A picture stored without a type still says what it is in its first bytes.
        for (TagPicture& p : r.pictures) {
            if (p.mimeType.isEmpty()) p.mimeType = mimeFromMagic(p.data);
        }
    }
    return r;
}
