#pragma once

#include "platform/state/provider.h"
#include "platform/state/state_manager.h"
#include "player/data/mpv_meta_data.h"

#include <QList>
#include <QString>

#include <optional>
#include <utility>

// Stream titles heard in this run, oldest first, each with the metadata it came with.
using MpvMetadataHistory = QList<std::pair<QString, MpvMetaData>>;

// The titles the stations announced since start-up; kept in memory only.
class MpvMetadataHistoryManager : public StateManager<MpvMetadataHistory> {
public:
    // The first entry of a title wins and keeps its place.
    void add(const QString& title, const MpvMetaData& metadata);
    void remove(const QString& title);
    std::optional<MpvMetaData> getMetadata(const QString& title) const;
    // Entries whose station name contains `filter` or is contained in it; all without one.
    MpvMetadataHistory filteredHistory(const std::optional<QString>& filter) const;
    // The filtered titles, newest first, each followed by a line break (to copy as text).
    QString getHistoryList(const std::optional<QString>& filter) const;
};

inline const Provider<MpvMetadataHistoryManager> mpvMetadataHistoryManagerProvider{
    "mpvMetadataHistoryManagerProvider"};
