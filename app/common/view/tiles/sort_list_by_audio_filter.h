#pragma once

#include "common/data/audio.h"
#include "common/data/audio_sort_order.h"

#include <QList>

// Sorts episodes in place by year, or by publication date for an audio without year;
// `descending` reverses that order. Audios with neither keep their relative order after all
// dated ones, in both orders, so the comparison is a strict weak order and the sort is sound.
void sortListByAudioFilter(QList<Audio>& audios, AudioSortOrder order);
