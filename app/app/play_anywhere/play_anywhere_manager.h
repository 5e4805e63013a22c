#pragma once

#include "app/play_anywhere/play_anywhere_result.h"
#include "common/navigation/play_anywhere_param.h"
#include "platform/clock.h"
#include "platform/state/state_scope.h"

#include <cstdint>
#include <memory>
#include <optional>

class PlayAnywhereSources;

// How long finding the audios of a page may take.
inline constexpr Millis kPlayAnywhereTimeout = std::chrono::seconds(10);

// Plays a whole page from anywhere that shows it (header play buttons, cards, side-panel
// entries): finds the page's audios, starts them as a queue named by the page id, or pauses
// and resumes when that page is the queue already. The state is the outcome of the newest
// request: loading, data (no result before the first request) or the error; the shell turns
// it into toasts.
//
// Requests may overlap. Only the newest one may start playback and set the state, so a slow
// older request that finishes last changes nothing. Finding the audios is bounded by
// kPlayAnywhereTimeout; an answer that comes after the time-out is dropped and starts
// nothing. Once found in time, the start belongs to the player, which bounds opening the
// media itself and reports its own failures.
class PlayAnywhereManager : public StateManager<AsyncValue<std::optional<PlayAnywhereResult>>> {
public:
    PlayAnywhereManager();

    // Runs one request; completes when it has set the state, or at once after its answer
    // when a newer request has replaced it. Never throws.
    QCoro::Task<void> play(PlayAnywhereParam param);

    // The request being carried out, or none. Every request notifies watchers when it
    // starts, so they can read this while the state is loading.
    const std::optional<PlayAnywhereParam>& pendingParam() const { return pendingParam_; }

protected:
    AsyncValue<std::optional<PlayAnywhereResult>> build(Ref& ref) override;

private:
    QCoro::Task<QList<Audio>> findAudios(PlayAnywhereParam param);
    QCoro::Task<void> start(QList<Audio> audios, QString pageId);
    std::shared_ptr<PlayAnywhereSources> sources() const;

    std::optional<PlayAnywhereParam> pendingParam_;
    std::uint64_t newestRequest_ = 0;
};

// Lives as long as the scope.
inline const Provider<PlayAnywhereManager> playAnywhereManagerProvider{
    "playAnywhereManagerProvider"};
