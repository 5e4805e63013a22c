#pragma once

#include "app/common_handlers/station_clicks.h"
#include "app/play_anywhere/play_anywhere_sources.h"
#include "common/data/audio.h"
#include "common/view/buttons/starred_stations_source.h"
#include "platform/state/subscription.h"

#include <QSet>
#include <QString>

#include <optional>

#include <qcoro/qcorotask.h>

class ServiceRegistry;
class StateScope;

// What the radio gives the shell and the shared views: the click of a station played from
// anywhere, the station lookup of play-anywhere, the similar station of the next command,
// the starred stations of the star buttons and the tag bar of the metadata dialog. Each
// works on a scope, null meaning the application's root scope.
class RadioShellSeams {
public:
    // Registers each seam not registered yet; a ShellCommandHooks already there gets its
    // findSimilarStation filled, an AudioTileDialogHooks its stationTagBar.
    static void install(ServiceRegistry& registry);

    // SimilarStationManager.findSimilarStation, the manager kept while it searches.
    static QCoro::Task<std::optional<Audio>> findSimilarStation(StateScope* scope, Audio station);
};

// Counts a play through the scope's ClickStationManager.
class ScopeStationClicks : public StationClicks {
public:
    explicit ScopeStationClicks(StateScope* scope = nullptr) : scope_(scope) {}
    void clickStation(const QString& uuid) override;

private:
    StateScope* scope_;
};

// The station manager of the uuid first (its failure counts as no station: offline it fails
// even for a starred station), then the directory.
class ScopePlayAnywhereStationSource : public PlayAnywhereStationSource {
public:
    explicit ScopePlayAnywhereStationSource(StateScope* scope = nullptr) : scope_(scope) {}
    QCoro::Task<std::optional<Audio>> findStation(QString uuid) override;

private:
    StateScope* scope_;
};

// The starred uuids of the scope's RadioStarStationManager, followed for the star buttons.
class ScopeStarredStationsSource : public StarredStationsSource {
    Q_OBJECT
public:
    explicit ScopeStarredStationsSource(StateScope& scope, QObject* parent = nullptr);
    QSet<QString> starredUuids() const override { return uuids_; }
    void toggleStarredStation(std::optional<Audio> station) override;

private:
    StateScope& scope_;
    QSet<QString> uuids_;
    Subscription subscription_;
};
