#pragma once

#include "platform/state/watch.h"
#include "player/manager/current_audio_manager.h"
#include "player/view/player_icon_button.h"
#include "radio/manager/similar_station_manager.h"

#include <QColor>

#include <qcoro/qcorotask.h>

class StateScope;

// The last player control while a station plays: finds a station similar to the current
// one and plays it. Usable while active, with a current audio and no search running.
class NextStationButton : public PlayerIconButton {
    Q_OBJECT
public:
    NextStationButton(StateScope& scope, QColor iconColor, bool active, QWidget* parent = nullptr);

protected:
    void refresh() override;

private:
    QCoro::Task<void> playSimilarStation();

    StateScope& scope_;
    QColor iconColor_;
    bool active_;
    Watch<CurrentAudioManager> audio_;
    // Also keeps the manager alive while a search runs.
    Watch<SimilarStationManager> similar_;
};
