#pragma once

#include "lyrics/data/lyrics_and_art_param.h"
#include "lyrics/data/lyrics_and_art_result.h"
#include "platform/lazy_service.h"
#include "platform/state/async_manager.h"
#include "platform/state/family.h"

#include <memory>
#include <optional>

class LocalLyricsService;
class OnlineLyricsService;

// The lyrics of one request: the title's own (embedded, else a side-car file), else, when
// allowed, the online service's answer. Null: none found. Kept for the run, so each
// request is looked up once unless retried.
class LyricsManager : public AsyncManager<std::optional<LyricsAndArtResult>> {
public:
    LyricsManager(LazyService<LocalLyricsService> local, LazyService<OnlineLyricsService> online,
                  LyricsAndArtParam param)
        : local_(std::move(local)), online_(std::move(online)), param_(std::move(param)) {}
    // Built by the provider with the services of the scope's registry.
    static std::unique_ptr<LyricsManager> fromServices(ServiceRegistry& services,
                                                       const LyricsAndArtParam& param);
    const LyricsAndArtParam& param() const { return param_; }

protected:
    QCoro::Task<std::optional<LyricsAndArtResult>> build(Ref& ref) override;

private:
    LazyService<LocalLyricsService> local_;
    LazyService<OnlineLyricsService> online_;
    LyricsAndArtParam param_;
};

inline const Family<LyricsManager, LyricsAndArtParam> lyricsManagerProvider{
    "lyricsManagerProvider",
    Lifetime::keepAlive,
    {.key = [](const LyricsAndArtParam& p) { return p.key(); },
     .print = [](const LyricsAndArtParam& p) { return p.toString(); },
     .createFrom = &LyricsManager::fromServices}};
