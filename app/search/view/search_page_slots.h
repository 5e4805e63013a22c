#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

// The pages a search result opens, which live in higher folders: the shell fills them. A
// result whose page is missing opens nothing.
struct SearchPageSlots {
    std::function<QWidget*(const QString& feedUrl, const std::optional<QString>& genre)>
        podcastPage;
    std::function<QWidget*(const QString& uuid)> stationPage;

    // The registered slots, or null.
    static std::shared_ptr<SearchPageSlots> find();
};
