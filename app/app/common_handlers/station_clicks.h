#pragma once

#include <QString>

// Reports a click on a station to the radio directory. The radio feature registers one in
// the ServiceRegistry; without it, a station played from anywhere is not counted.
class StationClicks {
public:
    virtual ~StationClicks() = default;
    virtual void clickStation(const QString& uuid) = 0;
};
