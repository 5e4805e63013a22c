/*
 * Pure functions that turn stored or measured values into what the library's widgets show; they
 * keep no state and can be called in any order.
 */
#include "local_audio/view/local_audio_page_rules.h"

#include "l10n/app_localizations.h"

#include <QSet>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

LocalAudioView localAudioViewForIndex(std::optional<qint64> storedIndex) {
    // For example, -3 gives 0 and 9 gives 4. The upper bound has to match the enum's last value,
    // since the result is cast straight to a view.
    const qint64 index = std::clamp<qint64>(storedIndex.value_or(0), 0, 4);
    return LocalAudioView(index);
}

QString localAudioViewLabel(LocalAudioView view, const AppLocalizations& l10n) {
    switch (view) {
        case LocalAudioView::titles:
            return l10n.titles();
        case LocalAudioView::artists:
            return l10n.artists();
        case LocalAudioView::albums:
            return l10n.albums();
        case LocalAudioView::genres:
            return l10n.genres();
        case LocalAudioView::playlists:
            break;
    }
    return l10n.playlists();
}

QString localAudioProgressText(std::optional<double> progress, const AppLocalizations& l10n) {
    const double value = progress.value_or(0.0);
    QString message;
    // Exact comparison works because quarters have exact binary forms. 0.5 gives "50% ... " and
    // the persisting message; a value in between, such as 0.3, gets the general one.
    if (value == 0.25) {
        message = l10n.parsingLocalAudioFilesMetadataPleaseWait();
    } else if (value == 0.5) {
        message = l10n.persistingLocalAudioFilesMetadataPleaseWait();
    } else if (value == 0.75) {
        message = l10n.buildingLocalAudioLibraryPleaseWait();
    } else {
        message = l10n.loadingPleaseWait();
    }
    return QString::number(qRound64(value * 100)) + u"% ... "_s + message;
}

QList<qint64> pinnedAlbumsFirst(const QList<qint64>& albumIds, const QList<qint64>& pinnedIds) {
    // Serves only as a lookup, so the order of the pins is lost and ids not in albumIds are
    // dropped: albums 1, 2, 3, 4 with pins 4, 2, 9 give 2, 4, 1, 3.
    const QSet<qint64> pinned(pinnedIds.cbegin(), pinnedIds.cend());
    QList<qint64> ordered;
    ordered.reserve(albumIds.size());
    for (qint64 id : albumIds)
        if (pinned.contains(id)) ordered << id;
    for (qint64 id : albumIds)
        if (!pinned.contains(id)) ordered << id;
    return ordered;
}

int coverDecodeSize(double dimension, std::optional<double> devicePixelRatio) {
    const double base = std::isfinite(dimension) ? dimension : 150.0;
    // 65 at a ratio of 1.5 is 97.5 and becomes 98; 800 at 2 is 1600 and becomes 1024. The clamp
    // comes before the cast, so a huge product cannot overflow the int.
    const double size = std::round(base * devicePixelRatio.value_or(2.0));
    return int(std::clamp(size, 1.0, 1024.0));
}
