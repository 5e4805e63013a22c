/*
 * Collects tag edits in the state's draft and hands a copy of it to the audio service on save. The
 * outcome, a changed title or an error, goes back into the same state, beside the draft.
 */
#include "local_audio/manager/change_local_meta_data_manager.h"

#include "local_audio/service/local_audio_service.h"
#include "platform/service_registry.h"

#include <QPointer>

std::unique_ptr<ChangeLocalMetaDataManager> ChangeLocalMetaDataManager::fromServices(
    ServiceRegistry& services, const Audio& audio) {
    return std::make_unique<ChangeLocalMetaDataManager>(
        LazyService<LocalAudioService>::in(services), audio);
}

void ChangeLocalMetaDataManager::updateDraft(const ChangeMetadataCapsule& capsule) {
    ChangeLocalMetaDataState next = state();
    next.draft = next.draft ? next.draft->copyWith(capsule) : capsule;
    setState(std::move(next));
}

QCoro::Task<std::optional<Audio>> ChangeLocalMetaDataManager::save() {
    if (!state().draft) co_return std::nullopt;
    // The manager can be destroyed while the save is awaited; the caller still gets the result
    // then, but the state is left alone.
    QPointer<QObject> alive(this);
    const ChangeMetadataCapsule draft = *state().draft;
    auto service = service_.get();
    std::optional<Audio> saved;
    std::optional<ChangeMetadataError> error;
    try {
        auto saving = service->changeMetadata(audio_, draft);
        saved = co_await std::move(saving);
    } catch (const ChangeMetadataException& e) {
        error = ChangeMetadataError{e.kind(), QString::fromUtf8(e.what())};
    } catch (const std::exception& e) {
        error = ChangeMetadataError{ChangeMetadataException::Kind::writeFailed,
                                    QString::fromUtf8(e.what())};
    }
    if (!alive) co_return saved;
    // Read again after the wait, so edits made to the draft meanwhile are kept. Both fields are
    // overwritten: a success clears an earlier error, a failure an earlier title.
    ChangeLocalMetaDataState next = state();
    next.savedAudio = saved;
    next.error = error;
    setState(std::move(next));
    co_return saved;
}
