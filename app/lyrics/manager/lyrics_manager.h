#pragma once

#include "lyrics/data/lyrics_and_art_param.h"
#include "lyrics/data/lyrics_and_art_result.h"
#include "platform/state/async_manager.h"
#include "platform/state/family.h"

#include <optional>

// The lyrics of one request: the title's own (embedded, else a side-car file), else, when
// allowed, the online service's answer. Null: none found. Kept for the run, so each
// request is looked up once unless retried.
class LyricsManager : public AsyncManager<std::optional<LyricsAndArtResult>> {
public:
    explicit LyricsManager(LyricsAndArtParam param) : param_(std::move(param)) {}
    const LyricsAndArtParam& param() const { return param_; }

protected:
    QCoro::Task<std::optional<LyricsAndArtResult>> build(Ref& ref) override;

private:
    LyricsAndArtParam param_;
};

inline const Family<LyricsManager, LyricsAndArtParam> lyricsManagerProvider{
    "lyricsManagerProvider",
    Lifetime::keepAlive,
    {.key = [](const LyricsAndArtParam& p) { return p.key(); },
     .print = [](const LyricsAndArtParam& p) { return p.toString(); }}};
