#pragma once

#include <QString>

// An entry of the music folder that the scan could not take. The scan runs on workers, where
// no catalogue is read: it carries the kind, and the text is worded where it is shown.
struct FailedImport {
    enum class Kind {
        // A playable file whose title could not be read: shown as its path alone.
        unreadable,
        // A folder that could not be listed; `reason` is the system's.
        folderNotListed,
        // A file name that is not valid UTF-8 and could never be opened again by its text.
        nameNotUtf8,
    };
    Kind kind = Kind::unreadable;
    QString path;
    QString reason{};

    // The line the user reads, in the current locale (AppLocalizations::of(): UI thread only).
    QString text() const;
    bool operator==(const FailedImport&) const = default;
};
