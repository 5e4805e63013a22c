#pragma once

#include <QSlider>

class StateScope;

// The volume from 0 at the bottom to 100 at the top; 100 while the volume is unknown. Every
// move of the thumb sets the volume.
class VolumeSlider : public QSlider {
    Q_OBJECT
public:
    explicit VolumeSlider(StateScope& scope, QWidget* parent = nullptr);

private:
    bool updating_ = false;
};
