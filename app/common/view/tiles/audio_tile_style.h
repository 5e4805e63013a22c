#pragma once

#include <QString>

// A title row with a second line below the title (normal) or one line with columns (compact).
enum class AudioTileStyle { normal, compact };

// "AudioTileStyle.compact".
QString toDebugText(AudioTileStyle style);
