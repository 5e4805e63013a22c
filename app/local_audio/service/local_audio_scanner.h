#pragma once

#include "local_audio/data/local_audio_scan_result.h"
#include "local_audio/data/media_files_listing.h"

#include <QString>

#include <functional>
#include <optional>

// The folder scan that runs on background workers: blocking file I/O only, no QObject, no
// database. Everything it needs comes in as copies and goes back as a copied result.
class LocalAudioScanner {
public:
    // Builds one title from a file.
    using Reader = std::function<Audio(const QString& path, const AudioLocalOptions& options)>;
    // Asked for every folder the walk opens: an errno to fail it with, or 0 to open it.
    using OpenCheck = std::function<int(const QString& path)>;

    // Reads tags on up to `threads` threads (0: one per core) with `reader` (empty:
    // Audio::local). `openCheck` (empty: none) fails folders where permissions deny
    // nothing, as for root.
    explicit LocalAudioScanner(int threads = 0, Reader reader = {}, OpenCheck openCheck = {});

    // Lists `directory` recursively. Symbolic links are neither followed nor kept (the
    // folder itself may be one), hidden files are included, and only plain playable files
    // are kept. The tag editor's copies are passed over, and removed when an earlier run
    // left them (TagWriter::removeLeftover). An entry that cannot be listed is added to
    // failedImports and the listing goes on. Files come in name order within each folder, a
    // sub-folder's files at the sub-folder's place. Throws MusicFolderException when the folder
    // itself does not exist, is no folder or cannot be listed, and when a folder vanishes, is
    // renamed or is replaced while it is listed: the listing is then in doubt.
    MediaFilesListing readMediaFilesFromDirectory(const QString& directory) const;

    // Lists the folder and reads every playable file's tags (no pictures), keeping the
    // listing order. A file whose tags cannot be read is kept with placeholder fields and
    // its path listed; a file that cannot be built at all is listed and left out. An absent
    // or empty folder name gives an empty result; a folder that cannot be listed throws as
    // above, also when one of its folders has moved by the time the tags are read. A fault
    // that is not a std::exception ends the scan with that fault.
    LocalAudioScanResult readAudiosFromDirectory(const std::optional<QString>& directory) const;

private:
    int threads_;
    Reader reader_;
    OpenCheck openCheck_;
};
