#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QMap>
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>

// Short, valid audio files made at test time: the audio is encoded once per format and
// duration per process (ffmpeg: a 440 Hz tone, mono, 44.1 kHz; Opus at 48 kHz), cached in
// a temporary folder, then copied and tagged with TagLib. Nothing binary is committed.
// Safe to call from any thread.
//
// Formats and where the tags go:
//   mp3   MPEG audio with an ID3v2 tag (APIC pictures; USLT lyrics), optionally ID3v1 too
//   flac  FLAC with a Vorbis comment and FLAC picture blocks
//   ogg   Ogg Vorbis, Vorbis comment, pictures as METADATA_BLOCK_PICTURE
//   opus  Ogg Opus, same tags as ogg (file extension .opus)
//   m4a   MP4/AAC with iTunes atoms; pictures go to covr, which keeps only the data
//         and the image format (no picture type, no description)
//   wav   RIFF WAVE with an "id3 " chunk (ID3v2, pictures) and a RIFF INFO list
//         (title, artist, album, comment, genre, year, track number only)
//   aiff  AIFF with an ID3 chunk (ID3v2, pictures)
enum class FixtureFormat { mp3, flac, ogg, opus, m4a, wav, aiff };

struct FixturePicture {
    QByteArray data;
    QString mimeType;  // "image/png", "image/jpeg"; decides the MP4 covr format
    int type = 3;      // ID3v2/FLAC picture type; 3 is the front cover
    QString description;
};

// Each field left empty is not written at all. An empty string is written as an empty
// value where the format keeps one.
struct FixtureTags {
    std::optional<QString> title, artist, album, albumArtist, genre, comment, lyrics;
    std::optional<int> year, trackNumber, trackTotal, discNumber, discTotal;
    QList<FixturePicture> pictures;

    // Further properties by TagLib's unified names ("COMPOSER", "BPM", "ARTISTS", ...),
    // written after the fields above, so they can also override them with raw text
    // (e.g. "GENRE" -> "(17)" or "TRACKNUMBER" -> "3/x").
    QMap<QString, QStringList> extraProperties;

    // mp3, wav, aiff: the ID3v2 version written (3 or 4).
    int id3v2Version = 4;
    // mp3, wav: write the ID3v2 tag (false with id3v1 = true gives an ID3v1-only mp3).
    bool id3v2 = true;
    // mp3: also write an ID3v1 tag with the basic fields.
    bool id3v1 = false;
    // wav: also write the basic fields into a RIFF INFO list.
    bool riffInfo = true;

    // Track and disc numbers: Xiph formats get TRACKNUMBER/TRACKTOTAL and
    // DISCNUMBER/DISCTOTAL as separate fields; ID3v2 gets "n/total" in TRCK/TPOS (a
    // total without a number is left out); MP4 gets the trkn/disk pairs (0 for a part
    // that is absent).
};

// Thrown when an encoder or TagLib fails; the message says which step and why.
struct AudioFixtureError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class AudioFixtures {
public:
    // Writes dir/baseName + extension(format) with the given tags, durationMs of audio
    // (a 440 Hz tone), and returns its path. Overwrites an existing file. Throws
    // AudioFixtureError. Blocks while the encoder runs the first time for a format and
    // duration (about 100 ms); later calls only copy and tag.
    static QString write(const QString& dir, const QString& baseName, FixtureFormat format,
                         const FixtureTags& tags = {}, int durationMs = 1000);

    // Opus audio in WebM, without tags: TagLib cannot parse Matroska, so this is a playable
    // file that takes the parse-failure path. Returns dir/baseName.webm.
    static QString writeWebm(const QString& dir, const QString& baseName, int durationMs = 1000);
    // A video clip (MPEG-4 Part 2 video of ffmpeg's test pattern at `fps`, plus the tone as
    // AAC) in an .mp4 container, for the player's video paths. Returns dir/baseName.mp4.
    static QString writeVideo(const QString& dir, const QString& baseName, int fps = 25,
                              int durationMs = 2000, QSize size = QSize(160, 120));
    // A still clip whose top and bottom differ, for the video's orientation: a white band
    // over the top quarter of a dark blue picture, at 25 fps, with the tone. Returns
    // dir/baseName.mp4.
    static QString writeBandedVideo(const QString& dir, const QString& baseName,
                                    int durationMs = 2000, QSize size = QSize(160, 120));
    // The first frame of a video as ffmpeg decodes it, in RGB.
    static QImage decodeFirstFrame(const QString& video);

    // ".mp3", ".flac", ".ogg", ".opus", ".m4a", ".wav", ".aiff".
    static QString extension(FixtureFormat format);
    // "mp3", "flac", ... for test names.
    static QString name(FixtureFormat format);
    static QList<FixtureFormat> allFormats();

    // A solid-colour image encoded as PNG or JPEG.
    static QByteArray pngImage(int width, int height, QColor color);
    static QByteArray jpegImage(int width, int height, QColor color);
    // Convenience: a front cover picture from pngImage/jpegImage.
    static FixturePicture pngCover(int width = 8, int height = 8, QColor color = Qt::red);
    static FixturePicture jpegCover(int width = 8, int height = 8, QColor color = Qt::blue);

    // Every field filled: a title beyond the Basic Multilingual Plane, an album artist other
    // than the artist, a lower-case genre, track and disc totals, lyrics, a comment, a
    // composer, and two pictures: a 16 by 12 PNG front cover and a JPEG back cover (type 4,
    // described). Tests compare against its fields, not copies of its values.
    static FixtureTags fullTags();

    // A file of `size` pseudo-random bytes (fixed seed: the same bytes every time), e.g. a
    // corrupt "song.mp3". Returns its path.
    static QString writeRandomBytes(const QString& dir, const QString& fileName, qint64 size,
                                    quint32 seed = 1);
    // An empty file (TagLib cannot parse an empty .flac: the parse-failure fixture).
    static QString writeEmpty(const QString& dir, const QString& fileName);
    // A file with the given bytes.
    static QString writeBytes(const QString& dir, const QString& fileName, const QByteArray& bytes);
};
