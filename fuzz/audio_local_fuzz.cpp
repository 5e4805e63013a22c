/*
 * Gives Audio::local arbitrary bytes as an audio file on disk. The initializer makes one temporary
 * folder for the process, and each input is written there, read by its path and removed again.
 * AudioCreationException is an accepted answer; any other exception ends the run.
 */
#include "common/data/audio.h"
#include "common/data/audio_creation_exception.h"
#include "fuzz_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// Tag reading: the first byte picks the file's extension, the rest is the file.
namespace {
const char* const audioLocalFuzzExtensions[] = {"mp3",  "flac", "ogg", "opus", "m4a", "wav", "wma",
                                                "aiff", "ape",  "mpc", "wv",   "spx", "tta", "mka"};
QTemporaryDir* audioLocalFuzzFolder = nullptr;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzzQuietQt();
    static QCoreApplication app(*argc, *argv);
    audioLocalFuzzFolder =
        new QTemporaryDir(QDir::tempPath() + QStringLiteral("/tavelune-fuzz-XXXXXX"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // There are 14 extensions, so a first byte of 16 picks index 2, "ogg". Changing the table
    // changes what stored inputs select.
    constexpr size_t count = sizeof(audioLocalFuzzExtensions) / sizeof(audioLocalFuzzExtensions[0]);
    const QString path = audioLocalFuzzFolder->filePath(
        QStringLiteral("input.") + QString::fromLatin1(audioLocalFuzzExtensions[data[0] % count]));
    {
        // The file lives in its own block so that it is flushed and closed before the reader opens
        // the path.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
        file.write(reinterpret_cast<const char*>(data + 1), static_cast<qint64>(size - 1));
    }
    try {
        (void)Audio::local(path);
    } catch (const AudioCreationException&) {
    }
    QFile::remove(path);
    return 0;
}
