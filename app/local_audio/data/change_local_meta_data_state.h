#pragma once

#include "common/data/audio.h"
#include "local_audio/data/change_metadata_capsule.h"
#include "local_audio/data/change_metadata_exception.h"

#include <QString>

#include <optional>

// Why the last save failed, for the editor to show.
struct ChangeMetadataError {
    ChangeMetadataException::Kind kind = ChangeMetadataException::Kind::writeFailed;
    QString message;

    friend bool operator==(const ChangeMetadataError&, const ChangeMetadataError&) = default;
};

// One title's tag editor: the edits so far and the outcome of the last save.
struct ChangeLocalMetaDataState {
    // Absent until the first edit.
    std::optional<ChangeMetadataCapsule> draft{};
    // The title as the last save left it; absent before a save and after a failed one.
    std::optional<Audio> savedAudio{};
    // Set by a failed save, cleared by a successful one.
    std::optional<ChangeMetadataError> error{};

    // Titles compare by path; a new save's result must still count as a change, so the
    // saved title compares by the record itself.
    friend bool operator==(const ChangeLocalMetaDataState& a, const ChangeLocalMetaDataState& b) {
        const bool sameSaved = a.savedAudio.has_value() == b.savedAudio.has_value() &&
                               (!a.savedAudio || &a.savedAudio->data() == &b.savedAudio->data());
        return a.draft == b.draft && sameSaved && a.error == b.error;
    }
};
