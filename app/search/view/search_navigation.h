#pragma once

#include <QString>

#include <optional>

class StateScope;

// Where search results lead: the station and podcast pages through the scope's router under
// their uuid or feed URL, and play-anywhere.
class SearchNavigation {
public:
    static void openStation(StateScope& scope, const QString& uuid);
    static void openPodcast(StateScope& scope, const QString& feedUrl,
                            const std::optional<QString>& genre);
    static void playStation(StateScope& scope, const QString& uuid);
    static void playPodcast(StateScope& scope, const QString& feedUrl);
    static void pop(StateScope& scope);
};
