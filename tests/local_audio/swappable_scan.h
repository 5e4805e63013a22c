#pragma once

#include "local_audio/service/background_work.h"
#include "local_audio/service/local_audio_scanner.h"

// A scanner whose file reader and folder check a test may change between scans; left
// empty, each does what the real one does. Must outlive the scanners it makes, so it waits
// for a folder check still running in the background.
struct SwappableScan {
    ~SwappableScan() { BackgroundWork::waitForAll(); }

    LocalAudioScanner::Reader reader;
    LocalAudioScanner::OpenCheck openCheck;

    LocalAudioScanner scanner() {
        return LocalAudioScanner(
            0,
            [this](const QString& path, const AudioLocalOptions& options) {
                return reader ? reader(path, options) : Audio::local(path, options);
            },
            [this](const QString& path) { return openCheck ? openCheck(path) : 0; });
    }
};
