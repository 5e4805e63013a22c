#pragma once

#include "common/data/audio.h"

#include <QList>
#include <QString>

#include <utility>

// Playlists read from files and not yet imported: file name (with its extension) and
// titles, in the order they were first loaded.
using PlaylistDrafts = QList<std::pair<QString, QList<Audio>>>;
