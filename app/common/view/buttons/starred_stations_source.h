#pragma once

#include "common/data/audio.h"

#include <QObject>
#include <QSet>
#include <QString>

#include <optional>

class ServiceRegistry;

// What the star buttons need of the radio's starred stations. The radio registers its
// implementation in the service registry; without one nothing is starred and a press does
// nothing.
class StarredStationsSource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // The starred uuids (empty until loaded).
    virtual QSet<QString> starredUuids() const = 0;
    // Stars the station when it is not starred, else unstars it.
    virtual void toggleStarredStation(std::optional<Audio> station) = 0;

    // The registry's source, or null.
    static std::shared_ptr<StarredStationsSource> find(ServiceRegistry& services);

Q_SIGNALS:
    void changed();
};
