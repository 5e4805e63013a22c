#pragma once

#include "local_audio/data/local_audio_view.h"

#include <QList>
#include <QString>

#include <optional>

class AppLocalizations;

// The small decisions of the library pages, kept apart from the widgets.

// The tab of a stored "localAudioIndex": unset is the first; values out of range are
// clamped (the stored value itself stays as it is).
LocalAudioView localAudioViewForIndex(std::optional<qint64> storedIndex);
QString localAudioViewLabel(LocalAudioView view, const AppLocalizations& l10n);

// The line under the progress ring while the library loads: the percentage, "% ... " and
// the message of the load's step.
QString localAudioProgressText(std::optional<double> progress, const AppLocalizations& l10n);

// Pinned albums first, each part in the given order.
QList<qint64> pinnedAlbumsFirst(const QList<qint64>& albumIds, const QList<qint64>& pinnedIds);

// The size at which a cover drawn at `dimension` is decoded: the dimension (150 when it is
// not finite) times the device pixel ratio (2 when unknown), rounded, within 1..1024.
int coverDecodeSize(double dimension, std::optional<double> devicePixelRatio);
