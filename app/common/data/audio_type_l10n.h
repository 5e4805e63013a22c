#pragma once

#include "common/data/audio_type.h"

#include <QString>

class AppLocalizations;

// The texts of an AudioType. Declared here so the model needs no catalogue; they are
// defined next to the catalogue (l10n/), which owns the messages they read.
QString localize(AudioType type, const AppLocalizations& l10n);
QString localizedBackupName(AudioType type, const AppLocalizations& l10n);
QString localizedSearchHint(AudioType type, const AppLocalizations& l10n);
