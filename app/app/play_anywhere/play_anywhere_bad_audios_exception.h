#pragma once

#include "app/play_anywhere/play_anywhere_result.h"
#include "extensions/localized_error.h"

#include <stdexcept>

// The page had nothing to play. The user reads a sentence chosen by the page type.
class PlayAnywhereBadAudiosException : public std::runtime_error, public LocalizedError {
public:
    explicit PlayAnywhereBadAudiosException(PlayAnywhereResult result);

    const PlayAnywhereResult& result() const { return result_; }
    QString localizedMessage(const AppLocalizations& l10n) const override;

private:
    PlayAnywhereResult result_;
};
