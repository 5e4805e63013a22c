#pragma once

#include "player/data/duration.h"

#include <QWidget>

#include <optional>

class StateScope;

class QLabel;

// The compact "position/duration" text under the artist in the bottom bar.
class PlayerSimpleTrack : public QWidget {
    Q_OBJECT
public:
    explicit PlayerSimpleTrack(StateScope& scope, QWidget* parent = nullptr);

    QLabel* positionLabel() const { return position_; }
    QLabel* durationLabel() const { return duration_; }

private:
    void refresh();

    std::optional<Duration> positionValue_, durationValue_;
    QLabel* position_;
    QLabel* duration_;
};
