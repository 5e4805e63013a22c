/*
 * Keeps the slider and the volume manager in step: a changed volume moves the thumb, and a moved
 * thumb sets the volume.
 */
#include "player/view/volume_slider.h"

#include "platform/async.h"
#include "platform/state/state_scope.h"
#include "player/manager/volume_manager.h"

#include <cmath>

using namespace Qt::StringLiterals;

VolumeSlider::VolumeSlider(StateScope& scope, QWidget* parent) : QSlider(Qt::Vertical, parent) {
    setRange(0, 100);
    setMinimumHeight(130);
    const auto show = [this](const std::optional<double>& volume) {
        // setValue emits valueChanged at once; without the flag the rounded value would be sent
        // back to the manager.
        updating_ = true;
        setValue(int(std::lround(volume.value_or(100.0))));
        updating_ = false;
    };
    show(scope.watch(volumeManagerProvider, this, show).state());
    connect(this, &QSlider::valueChanged, this, [this, &scope](int value) {
        if (updating_) return;
        detachLogged(scope.read(volumeManagerProvider).setVolume(value), u"VolumeSlider"_s);
    });
}
