/*
 * Holds the announced titles as a list in the manager's state. Edits work on a copy that is handed
 * to setState(), and an edit that changes nothing returns before that call. Lookups walk the list
 * from its oldest entry.
 */
#include "player/manager/mpv_metadata_history_manager.h"

#include <algorithm>

void MpvMetadataHistoryManager::add(const QString& title, const MpvMetaData& metadata) {
    const auto& history = state();
    const bool known = std::any_of(history.cbegin(), history.cend(),
                                   [&](const auto& entry) { return entry.first == title; });
    if (known) return;
    MpvMetadataHistory next = history;
    next.append({title, metadata});
    setState(std::move(next));
}

void MpvMetadataHistoryManager::remove(const QString& title) {
    MpvMetadataHistory next = state();
    // removeIf() returns how many entries went; zero means the title was not there.
    if (next.removeIf([&](const auto& entry) { return entry.first == title; }) == 0) return;
    setState(std::move(next));
}

std::optional<MpvMetaData> MpvMetadataHistoryManager::getMetadata(const QString& title) const {
    for (const auto& [key, metadata] : state()) {
        if (key == title) return metadata;
    }
    return std::nullopt;
}

MpvMetadataHistory MpvMetadataHistoryManager::filteredHistory(
    const std::optional<QString>& filter) const {
    if (!filter) return state();
    MpvMetadataHistory out;
    for (const auto& entry : state()) {
        const QString& station = entry.second.icyName();
        // Both directions count: the filter "Radio Eins Berlin" finds the station "Radio Eins",
        // and so does "Eins". An empty station name passes any filter.
        if (station.contains(*filter) || filter->contains(station)) out.append(entry);
    }
    return out;
}

QString MpvMetadataHistoryManager::getHistoryList(const std::optional<QString>& filter) const {
    const MpvMetadataHistory entries = filteredHistory(filter);
    QString out;
    for (auto it = entries.crbegin(); it != entries.crend(); ++it) out += it->first + u'\n';
    return out;
}
