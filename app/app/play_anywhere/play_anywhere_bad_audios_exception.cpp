/*
 * Turns a result without audios into an exception with two texts: what() names the page id and
 * type, and localizedMessage picks a translated sentence by page type.
 */
#include "app/play_anywhere/play_anywhere_bad_audios_exception.h"

#include "l10n/app_localizations.h"

using namespace Qt::StringLiterals;

namespace {

std::string describe(const PlayAnywhereParam& param) {
    return (u"PlayAnywhereBadAudiosException: No audios found for pageId: "_s + param.pageId +
            u" and audioPageType: "_s + toDebugText(param.audioPageType))
        .toStdString();
}

}  // namespace

PlayAnywhereBadAudiosException::PlayAnywhereBadAudiosException(PlayAnywhereResult result)
    : std::runtime_error(describe(result.param())), result_(std::move(result)) {}

QString PlayAnywhereBadAudiosException::localizedMessage(const AppLocalizations& l10n) const {
    switch (result_.param().audioPageType) {
        case AudioPageType::playlist:
            return l10n.emptyPlaylist();
        case AudioPageType::album:
            return l10n.albumNotFound();
        case AudioPageType::radio:
            return l10n.stationNotFound();
        case AudioPageType::podcast:
            return l10n.noPodcastFound();
        // Liked songs and artists, among others, end up here.
        default:
            return l10n.nothingFound();
    }
}
