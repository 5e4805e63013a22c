#pragma once

#include "common/data/audio.h"
#include "local_audio/data/change_local_meta_data_state.h"
#include "platform/state/family.h"
#include "platform/state/state_manager.h"

#include <optional>

#include <qcoro/qcorotask.h>

// The tag editor of one title: collects edits in a draft and saves them into the file and
// the library. The draft survives a save, so saving again writes the same changes again.
class ChangeLocalMetaDataManager : public StateManager<ChangeLocalMetaDataState> {
public:
    explicit ChangeLocalMetaDataManager(const Audio& audio) : audio_(audio) {}

    // Merges an edit into the draft; a field once edited stays in the draft.
    void updateDraft(const ChangeMetadataCapsule& capsule);
    // Saves the draft. Returns the changed title, or none without a draft or when the save
    // failed; a failure is kept in the state's error.
    QCoro::Task<std::optional<Audio>> save();

private:
    Audio audio_;
};

// Keyed by the title, which compares by path.
inline const Family<ChangeLocalMetaDataManager, Audio> changeLocalMetaDataManagerProvider{
    "changeLocalMetaDataManagerProvider",
    Lifetime::autoDispose,
    {.key = [](const Audio& a) { return FamilyKey(a.identityKey()); },
     .print = [](const Audio& a) { return a.path().value_or(a.identityKey()); }}};
