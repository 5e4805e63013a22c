#pragma once

#include "common/view/palette_change_hook.h"
#include "platform/state/subscription.h"
#include "player/view/player_track_rules.h"

#include <QWidget>

class StateScope;

class LinearProgress;
class QLabel;
class QStackedLayout;
class TrackSlider;

// The position track: a slider of the position with the buffered part, or the live
// indicator for a radio stream too short to seek in. In the bottom bar it is a thin bar
// without thumb; elsewhere the position and duration texts stand on either side.
class PlayerTrack : public QWidget {
    Q_OBJECT
public:
    PlayerTrack(StateScope& scope, bool bottomPlayer, bool active, QWidget* parent = nullptr);

    const PlayerTrackRules::Track& track() const { return track_; }
    bool showsLiveIndicator() const { return track_.liveIndicator; }
    TrackSlider* slider() const { return slider_; }
    QLabel* positionLabel() const { return positionLabel_; }
    QLabel* durationLabel() const { return durationLabel_; }

private:
    void refresh();

    bool bottomPlayer_;
    PlayerTrackRules::Input input_;
    PlayerTrackRules::Track track_;
    QStackedLayout* stack_;
    QWidget* sliderRow_;
    TrackSlider* slider_;
    LinearProgress* live_;
    QLabel* positionLabel_ = nullptr;
    QLabel* durationLabel_ = nullptr;
    Subscription typeWatch_;
    PaletteChangeHook paletteHook_{this, [this] { refresh(); }};
};
