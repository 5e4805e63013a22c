#pragma once

#include <QString>

// One entry of the directory's tag list.
struct RadioTagRecord {
    QString name{};
    qint64 stationCount = 0;
    friend bool operator==(const RadioTagRecord&, const RadioTagRecord&) = default;
};
