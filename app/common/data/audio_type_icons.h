#pragma once

#include "common/data/audio_type.h"

#include <QIcon>

// The icons of an AudioType, read from the chosen icon set at every call. Declared here so
// the model needs no theme; they are defined next to the icon set (common/view/), which
// owns the glyphs.
QIcon iconData(AudioType type);
QIcon selectedIconData(AudioType type);
