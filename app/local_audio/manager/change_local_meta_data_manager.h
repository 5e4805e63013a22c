#pragma once

#include "common/data/audio.h"
#include "local_audio/data/change_local_meta_data_state.h"
#include "platform/lazy_service.h"
#include "platform/state/family.h"
#include "platform/state/state_manager.h"

#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

class LocalAudioService;

// The tag editor of one title: collects edits in a draft and saves them into the file and
// the library. The draft survives a save, so saving again writes the same changes again.
class ChangeLocalMetaDataManager : public StateManager<ChangeLocalMetaDataState> {
public:
    ChangeLocalMetaDataManager(LazyService<LocalAudioService> service, const Audio& audio)
        : service_(std::move(service)), audio_(audio) {}
    // Built by the provider with the services of the scope's registry.
    static std::unique_ptr<ChangeLocalMetaDataManager> fromServices(ServiceRegistry& services,
                                                                    const Audio& audio);

    // Merges an edit into the draft; a field once edited stays in the draft.
    void updateDraft(const ChangeMetadataCapsule& capsule);
    // Saves the draft. Returns the changed title, or none without a draft or when the save
    // failed; a failure is kept in the state's error.
    QCoro::Task<std::optional<Audio>> save();

private:
    LazyService<LocalAudioService> service_;
    Audio audio_;
};

// Keyed by the title, which compares by path.
inline const Family<ChangeLocalMetaDataManager, Audio> changeLocalMetaDataManagerProvider{
    "changeLocalMetaDataManagerProvider",
    Lifetime::autoDispose,
    {.key = [](const Audio& a) { return FamilyKey(a.identityKey()); },
     .print = [](const Audio& a) { return a.path().value_or(a.identityKey()); },
     .createFrom = &ChangeLocalMetaDataManager::fromServices}};
