#include "common/data/tag_reader.h"

#include "common/data/tag_parse_exception.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cwchar>
#include <stdexcept>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <taglib/aifffile.h>
#include <taglib/apefile.h>
#include <taglib/apetag.h>
#include <taglib/asffile.h>
#include <taglib/attachedpictureframe.h>
#include <taglib/fileref.h>
#include <taglib/flacfile.h>
#include <taglib/id3v1tag.h>
#include <taglib/id3v2tag.h>
#include <taglib/infotag.h>
#include <taglib/mp4file.h>
#include <taglib/mpcfile.h>
#include <taglib/mpegfile.h>
#include <taglib/oggflacfile.h>
#include <taglib/opusfile.h>
#include <taglib/speexfile.h>
#include <taglib/textidentificationframe.h>
#include <taglib/tiostream.h>
#include <taglib/tpropertymap.h>
#include <taglib/trueaudiofile.h>
#include <taglib/vorbisfile.h>
#include <taglib/wavfile.h>
#include <taglib/wavpackfile.h>
#include <taglib/xiphcomment.h>

using namespace Qt::StringLiterals;

namespace {

// Control characters (a stray U+0008 from a corrupt length, a NUL-padded field) would show as
// boxes and be stored: dropped, all but tab and line feed; a CR ends a line as a LF does.
QString withoutControls(QString text) {
    const auto control = [](QChar c) {
        return (c.unicode() < 0x20 && c != u'\t' && c != u'\n') || c.unicode() == 0x7F;
    };
    if (std::none_of(text.cbegin(), text.cend(), control)) return text;
    text.replace(u"\r\n"_s, u"\n"_s);
    text.replace(u'\r', u'\n');
    text.removeIf(control);
    return text;
}

// Straight from TagLib's characters, without a UTF-8 copy in between: TagLib keeps UTF-16
// code units in its wide characters. A text ends at its first NUL, as a C string would. A lone
// surrogate becomes U+FFFD here, so that what is shown and searched is what the database keeps.
QString toQString(const TagLib::String& s) {
    const wchar_t* chars = s.toCWString();
    const auto length = static_cast<qsizetype>(std::wcslen(chars));
    QString out(length, Qt::Uninitialized);
    QChar* to = out.data();
    for (qsizetype i = 0; i < length; ++i) to[i] = QChar(static_cast<char16_t>(chars[i]));
    for (qsizetype i = 0; i < length; ++i) {
        const char16_t c = to[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < length &&
            QChar::isLowSurrogate(to[i + 1].unicode())) {
            ++i;
        } else if (QChar::isSurrogate(c)) {
            to[i] = QChar::ReplacementCharacter;
        }
    }
    return withoutControls(std::move(out));
}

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
std::pair<std::optional<qint64>, std::optional<qint64>> numberPair(
    const std::optional<QString>& s) {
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
TagLib::StringList id3v2Genres(TagLib::ID3v2::Tag* tag) {
    TagLib::StringList out;
    const auto frames = tag->frameList("TCON");
    if (frames.isEmpty()) return out;
    auto* frame = dynamic_cast<TagLib::ID3v2::TextIdentificationFrame*>(frames.front());
    if (!frame) return out;
    for (const auto& field : frame->fieldList()) {
        bool digits = !field.isEmpty();
        for (auto c : field) digits = digits && c >= L'0' && c <= L'9';
        out.append(digits ? "(" + field + ")" : field);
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
                    case TagLib::MP4::CoverArt::JPEG:
                        mime = u"image/jpeg"_s;
                        break;
                    case TagLib::MP4::CoverArt::PNG:
                        mime = u"image/png"_s;
                        break;
                    case TagLib::MP4::CoverArt::BMP:
                        mime = u"image/bmp"_s;
                        break;
                    case TagLib::MP4::CoverArt::GIF:
                        mime = u"image/gif"_s;
                        break;
                    default:
                        mime = mimeFromMagic(data);
                        break;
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

// The property maps of every tag a file holds, the one its format prefers first. TagLib's
// own map of a file is the first tag's alone (a WAV's INFO list is never seen behind an
// empty ID3v2 tag).
std::vector<TagLib::PropertyMap> tagMaps(TagLib::File* file) {
    std::vector<TagLib::PropertyMap> maps;
    auto id3v2 = [&maps](TagLib::ID3v2::Tag* tag) {
        if (!tag) return;
        TagLib::PropertyMap map = tag->properties();
        if (!tag->frameList("TCON").isEmpty()) map.replace("GENRE", id3v2Genres(tag));
        maps.push_back(std::move(map));
    };
    auto id3v1 = [&maps](TagLib::ID3v1::Tag* tag) {
        if (!tag) return;
        TagLib::PropertyMap map = tag->properties();
        // The genre byte is a number of the same list; 255 and the like mean none.
        map.erase("GENRE");
        const auto genre = static_cast<int>(tag->genreNumber());
        if (genre < 192)
            map.insert("GENRE", TagLib::StringList("(" + TagLib::String::number(genre) + ")"));
        maps.push_back(std::move(map));
    };
    auto ape = [&maps](TagLib::APE::Tag* tag) {
        if (tag) maps.push_back(tag->properties());
    };
    if (auto* f = dynamic_cast<TagLib::MPEG::File*>(file)) {
        id3v2(f->ID3v2Tag());
        ape(f->APETag());
        id3v1(f->ID3v1Tag());
    } else if (auto* f = dynamic_cast<TagLib::RIFF::WAV::File*>(file)) {
        if (f->hasID3v2Tag()) id3v2(f->ID3v2Tag());
        if (f->hasInfoTag()) maps.push_back(f->InfoTag()->properties());
    } else if (auto* f = dynamic_cast<TagLib::RIFF::AIFF::File*>(file)) {
        id3v2(f->tag());
    } else if (auto* f = dynamic_cast<TagLib::FLAC::File*>(file)) {
        if (auto* xiph = f->xiphComment()) maps.push_back(xiph->properties());
        id3v2(f->ID3v2Tag());
        id3v1(f->ID3v1Tag());
    } else if (auto* f = dynamic_cast<TagLib::TrueAudio::File*>(file)) {
        id3v2(f->ID3v2Tag());
        id3v1(f->ID3v1Tag());
    } else if (auto* f = dynamic_cast<TagLib::APE::File*>(file)) {
        ape(f->APETag());
        id3v1(f->ID3v1Tag());
    } else if (auto* f = dynamic_cast<TagLib::MPC::File*>(file)) {
        ape(f->APETag());
        id3v1(f->ID3v1Tag());
    } else if (auto* f = dynamic_cast<TagLib::WavPack::File*>(file)) {
        ape(f->APETag());
        id3v1(f->ID3v1Tag());
    } else {
        maps.push_back(file->properties());  // formats with a single tag
    }
    return maps;
}

// Each field from the first tag that holds it.
TagLib::PropertyMap mergedProperties(TagLib::File* file) {
    TagLib::PropertyMap merged;
    for (const TagLib::PropertyMap& map : tagMaps(file)) {
        for (const auto& [key, values] : map) {
            if (values.isEmpty() || values.front().isEmpty() || merged.contains(key)) continue;
            merged.insert(key, values);
        }
    }
    return merged;
}

// The year of a date text such as "1999" or "1999-05-01".
std::optional<qint64> yearOf(const std::optional<QString>& date) {
    if (!date) return std::nullopt;
    const QString text = date->trimmed();
    qsizetype digits = 0;
    while (digits < text.size() && digits < 4 && text[digits].isDigit() &&
           text[digits].unicode() < 0x80)
        ++digits;
    return digits == 0 ? std::nullopt : number(text.left(digits));
}

// A read-only stream over a file opened by us: TagLib's own stream opens for writing when
// it can, and opens by name, which follows a link that may have replaced the listed file.
// It keeps its own position and reads with pread, through a small buffer of the last block:
// TagLib seeks before most of its reads, and over stdio each seek dropped the buffer and
// cost a system call (a sixth of a scan's time went to lseek and refilling).
class ReadOnlyFileStream : public TagLib::IOStream {
public:
    // Takes `fd`; `name` keeps its extension, by which TagLib picks the format.
    ReadOnlyFileStream(int fd, QByteArray name, long size)
        : fd_(fd), name_(std::move(name)), size_(size) {}
    ~ReadOnlyFileStream() override { ::close(fd_); }
    ReadOnlyFileStream(const ReadOnlyFileStream&) = delete;
    ReadOnlyFileStream& operator=(const ReadOnlyFileStream&) = delete;

    TagLib::FileName name() const override { return name_.constData(); }
    TagLib::ByteVector readBlock(unsigned long length) override {
        // A corrupt header may ask for more than the file holds: never allocate beyond it.
        if (position_ < 0 || position_ >= size_ || length == 0) return {};
        length = std::min<unsigned long>(length, static_cast<unsigned long>(size_ - position_));
        const auto n = static_cast<long>(length);
        if (n > kBuffer) {
            TagLib::ByteVector block(static_cast<unsigned int>(length));
            const long read = readAt(position_, block.data(), n);
            block.resize(static_cast<unsigned int>(read));
            position_ += read;
            return block;
        }
        if (position_ < bufferStart_ || position_ + n > bufferStart_ + bufferSize_) {
            bufferStart_ = position_;
            bufferSize_ = readAt(position_, buffer_, std::min<long>(kBuffer, size_ - position_));
        }
        const long offset = position_ - bufferStart_;
        const long read = std::max<long>(0, std::min(n, bufferSize_ - offset));
        position_ += read;
        return TagLib::ByteVector(buffer_ + offset, static_cast<unsigned int>(read));
    }
    // Never called on a read-only stream; nothing is ever written.
    void writeBlock(const TagLib::ByteVector&) override {}
    void insert(const TagLib::ByteVector&, unsigned long, unsigned long) override {}
    void removeBlock(unsigned long, unsigned long) override {}
    void truncate(long) override {}
    bool readOnly() const override { return true; }
    bool isOpen() const override { return true; }
    void seek(long offset, Position p) override {
        const long base = p == Beginning ? 0 : p == Current ? position_ : size_;
        // As a seek before the start fails, the position then stays where it was.
        if (base + offset >= 0) position_ = base + offset;
    }
    void clear() override {}
    long tell() const override { return position_; }
    long length() override { return size_; }

private:
    static constexpr long kBuffer = 8192;

    // Up to `n` bytes at `at`; fewer at the end of the file or on a read error.
    long readAt(long at, char* out, long n) const {
        long done = 0;
        while (done < n) {
            const ssize_t r = ::pread(fd_, out + done, static_cast<size_t>(n - done), at + done);
            if (r < 0 && errno == EINTR) continue;
            if (r <= 0) break;
            done += r;
        }
        return done;
    }

    int fd_;
    QByteArray name_;
    long size_;  // as opened: nothing here writes to the file
    long position_ = 0;
    long bufferStart_ = 0;
    long bufferSize_ = 0;
    char buffer_[kBuffer];
};

// Opens a plain file for reading only and returns its descriptor and size. Without
// `followLinks` a link is refused at open time (O_NOFOLLOW), not only when the name was
// checked.
std::pair<int, long> openReadOnly(const QByteArray& name, const QString& path, bool followLinks) {
    // O_NONBLOCK: a pipe put in the file's place must not block the open.
    const int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | (followLinks ? 0 : O_NOFOLLOW);
    const int fd = ::open(name.constData(), flags);
    if (fd < 0) {
        const int error = errno;
        throw std::runtime_error("Cannot open " + path.toStdString() + ": " +
                                 (error == ELOOP ? "it is a symbolic link" : std::strerror(error)));
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw std::runtime_error("Not a plain file: " + path.toStdString());
    }
    return {fd, static_cast<long>(st.st_size)};
}

}  // namespace

TagRecord TagReader::read(const QString& path, bool withPictures, bool followLinks) {
    QByteArray name = QFile::encodeName(path);
    const auto [fd, size] = openReadOnly(name, path, followLinks);
    // Declared before the FileRef, which must go first: TagLib does not own the stream.
    ReadOnlyFileStream stream(fd, std::move(name), size);
    TagLib::FileRef ref(&stream, true, TagLib::AudioProperties::Average);
    if (ref.isNull()) {
        throw TagParseException("Could not parse the tags of " + path.toStdString());
    }
    // TagLib takes any bytes named .mp3 or .wav for a file without tags; it is no title
    // unless TagLib found its audio.
    const TagLib::AudioProperties* audio = ref.audioProperties();
    if (!audio || audio->sampleRate() <= 0 || audio->lengthInMilliseconds() <= 0) {
        throw TagParseException("No audio stream found in " + path.toStdString());
    }
    TagLib::File* file = ref.file();
    TagRecord r;
    r.durationMs = audio->lengthInMilliseconds();

    const TagLib::PropertyMap properties = mergedProperties(file);
    r.title = firstProperty(properties, "TITLE");
    r.artist = firstProperty(properties, "ARTIST");
    r.album = firstProperty(properties, "ALBUM");
    r.year = yearOf(firstProperty(properties, "DATE"));
    r.albumArtist = firstProperty(properties, "ALBUMARTIST");
    const auto [trackNumber, trackTotal] = numberPair(firstProperty(properties, "TRACKNUMBER"));
    r.trackNumber = trackNumber;
    r.trackTotal = trackTotal ? trackTotal : [&] {
        if (auto t = firstProperty(properties, "TRACKTOTAL")) return number(*t);
        if (auto t = firstProperty(properties, "TOTALTRACKS")) return number(*t);
        return std::optional<qint64>();
    }();
    const auto [discNumber, discTotal] = numberPair(firstProperty(properties, "DISCNUMBER"));
    r.discNumber = discNumber;
    r.discTotal = discTotal;
    if (!r.discTotal) {
        if (auto t = firstProperty(properties, "DISCTOTAL"))
            r.discTotal = number(*t);
        else if (auto t2 = firstProperty(properties, "TOTALDISCS"))
            r.discTotal = number(*t2);
    }
    r.lyrics = firstProperty(properties, "LYRICS");
    if (const auto it = properties.find("GENRE"); it != properties.end()) {
        for (const auto& g : it->second) r.genres.append(toQString(g));
    }
    // What a format keeps outside its property map still comes through its basic tag.
    if (TagLib::Tag* tag = ref.tag()) {
        if (!r.title) r.title = text(tag->title());
        if (!r.artist) r.artist = text(tag->artist());
        if (!r.album) r.album = text(tag->album());
        if (!r.year) r.year = positive(tag->year());
        if (!r.trackNumber) r.trackNumber = positive(tag->track());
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
