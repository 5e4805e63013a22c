#include "fuzz_support.h"
#include "lyrics/service/local_lyrics_service.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>

// The side-car lyrics reader: the input is the ".lrc" file next to a title.
namespace {
QTemporaryDir* sideCarFuzzFolder = nullptr;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzzQuietQt();
    static QCoreApplication app(*argc, *argv);
    sideCarFuzzFolder =
        new QTemporaryDir(QDir::tempPath() + QStringLiteral("/tavelune-fuzz-XXXXXX"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString lrc = sideCarFuzzFolder->filePath(QStringLiteral("song.lrc"));
    {
        QFile file(lrc);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    try {
        const LyricsAndArtResult result = LocalLyricsService().parseLocalLyrics(
            sideCarFuzzFolder->filePath(QStringLiteral("song.flac")), std::nullopt);
        // Read whole or not at all: plain UTF-8 text is the file as it stands, less a byte order
        // mark (other bytes are shown with replacement characters, so they cannot round-trip).
        QByteArray bytes = fuzzBytes(data, size);
        if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString decoded = utf8(bytes);
        if (!utf8.hasError() && result.lyrics && *result.lyrics != decoded) std::abort();
    } catch (const LyricsFileException&) {
    }
    return 0;
}
