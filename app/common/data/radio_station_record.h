#pragma once

#include <QString>

#include <optional>

// One station as the radio directory answers it (the keys of its station JSON).
struct RadioStationRecord {
    QString stationuuid{};
    QString name{};
    std::optional<QString> urlResolved{};  // url_resolved
    std::optional<QString> homepage{};
    std::optional<QString> favicon{};
    std::optional<QString> tags{};
    std::optional<QString> language{};
    std::optional<QString> codec{};
    std::optional<qint64> bitrate{};
    std::optional<qint64> clickcount{};
};
