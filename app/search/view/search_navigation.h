#pragma once

#include <QString>

#include <optional>

// Where search results lead: the station and podcast pages through the root router under
// their uuid or feed URL, and play-anywhere.
class SearchNavigation {
public:
    static void openStation(const QString& uuid);
    static void openPodcast(const QString& feedUrl, const std::optional<QString>& genre);
    static void playStation(const QString& uuid);
    static void playPodcast(const QString& feedUrl);
    static void pop();
};
