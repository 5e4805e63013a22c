#pragma once

#include "common/data/audio_page_type.h"

#include <QHashFunctions>
#include <QString>

// A request to play a whole page: which page (its id) and what kind of page it is.
struct PlayAnywhereParam {
    AudioPageType audioPageType = AudioPageType::none;
    QString pageId;

    bool operator==(const PlayAnywhereParam& other) const = default;
};

inline size_t qHash(const PlayAnywhereParam& param, size_t seed = 0) {
    return qHash(int(param.audioPageType), seed) ^ qHash(param.pageId, seed);
}
