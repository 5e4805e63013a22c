/*
 * Sorts audios by one optional date key, worked out afresh for each comparison; the stable sort
 * leaves equal keys in their incoming order.
 */
#include "common/view/tiles/sort_list_by_audio_filter.h"

#include <algorithm>
#include <optional>

namespace {

std::optional<qint64> dateKey(const Audio& audio) {
    if (audio.year()) return audio.year();
    return audio.publicationDate();
}

}  // namespace

void sortListByAudioFilter(QList<Audio>& audios, AudioSortOrder order) {
    const bool descending = order == AudioSortOrder::descending;
    std::stable_sort(audios.begin(), audios.end(), [descending](const Audio& a, const Audio& b) {
        const auto ka = dateKey(a), kb = dateKey(b);
        if (!ka || !kb) return ka.has_value() && !kb.has_value();
        // Swapping the operands keeps the comparison strict: equal keys give false in both orders.
        return descending ? *kb < *ka : *ka < *kb;
    });
}
