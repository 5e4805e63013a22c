/*
 * Finds the lyrics that come with a title and sorts them into synced lines or plain text. Embedded
 * lyrics decide alone when present; the side-car file is read only without them. No file, or one
 * refused for its kind or size, gives an empty result, while a failed read or a decoding error
 * throws.
 */
#include "lyrics/service/local_lyrics_service.h"

#include "lyrics/data/lrc_parser.h"
#include "platform/logger.h"
#include "platform/plain_file.h"

#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>

using namespace Qt::StringLiterals;

namespace {
const QString kLocalLyricsTag = u"LocalLyricsService"_s;
}  // namespace

QString LocalLyricsService::cleanPlainLyrics(const QString& text) {
    QString separator = u"Contributor"_s;
    // The first separator in this order wins, wherever it stands in the text. "Contributors" is
    // tried before the shorter default, which would leave its "s" at the front of the kept text.
    for (const QString& s : {u" Read More "_s, u"Lyrics"_s, u"Contributors"_s}) {
        if (text.contains(s)) {
            separator = s;
            break;
        }
    }
    const QStringList pieces = text.split(separator);
    // For "Song Lyrics[Verse]La" the piece after "Lyrics" is kept and becomes two line feeds and
    // "[Verse]La"; a text without a separator is kept whole.
    QString kept = pieces.size() >= 2 ? pieces.at(1) : text;
    const qsizetype bracket = kept.indexOf(u'[');
    if (bracket >= 0) kept.insert(bracket, u"\n\n"_s);
    return kept;
}

QString LocalLyricsService::sideCarPath(const QString& audioPath) {
    const QFileInfo info(audioPath);
    // Only the last suffix goes: "live.v2.flac" gives "live.v2.lrc".
    return QDir(info.path()).filePath(info.completeBaseName() + u".lrc"_s);
}

LyricsAndArtResult LocalLyricsService::parseLocalLyrics(std::optional<QString> path,
                                                        std::optional<QString> embedded) const {
    if (embedded) {
        if (LrcParser::isValid(*embedded))
            return LyricsAndArtResult{.lrc = LrcParser::parse(*embedded)};
        return LyricsAndArtResult{.lyrics = cleanPlainLyrics(*embedded)};
    }
    if (!path) return {};
    const QString file = sideCarPath(*path);
    PlainFile lrcFile;
    try {
        lrcFile = PlainFile::read(file, maxSideCarBytes);
    } catch (const std::runtime_error& e) {
        throw LyricsFileException(e.what());
    }
    switch (lrcFile.status) {
        case PlainFile::Status::read:
            break;
        case PlainFile::Status::missing:
            return {};
        case PlainFile::Status::notPlain:
            Logger::w(u"Not reading \""_s + file + u"\" as lyrics: it is no plain file"_s,
                      kLocalLyricsTag);
            return {};
        case PlainFile::Status::tooLarge:
            Logger::w(u"Not reading \""_s + file +
                          u"\" as lyrics: it is larger than %1 MiB"_s.arg(maxSideCarBytes /
                                                                          (1024 * 1024)),
                      kLocalLyricsTag);
            return {};
    }
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(lrcFile.bytes);
    // Asked after the conversion to `QString` above, since the decoder notes errors only as it
    // decodes.
    if (decoder.hasError())
        throw LyricsFileException(("The lyrics file " + file.toStdString() + " is not UTF-8 text"));
    if (LrcParser::isValid(text)) {
        Logger::i(u"Parsed local .lrc file at \""_s + file + u"\""_s, kLocalLyricsTag);
        return LyricsAndArtResult{.lrc = LrcParser::parse(text)};
    }
    // Text from a file is returned as it stands; `cleanPlainLyrics` is applied to embedded text
    // only.
    return LyricsAndArtResult{.lyrics = text};
}
