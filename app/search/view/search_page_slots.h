#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QWidget;
class ServiceRegistry;

// The pages a search result opens, which live in higher folders: the shell fills them. A
// result whose page is missing opens nothing.
struct SearchPageSlots {
    std::function<QWidget*(const QString& feedUrl, const std::optional<QString>& genre)>
        podcastPage;
    std::function<QWidget*(const QString& uuid)> stationPage;

    // The slots registered in `services`, or null.
    static std::shared_ptr<SearchPageSlots> in(ServiceRegistry& services);
};
