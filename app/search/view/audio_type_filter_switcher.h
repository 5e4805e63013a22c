#pragma once

#include "common/data/audio_type.h"

#include <QList>
#include <QWidget>

class QToolButton;
class StateScope;

// Three square icon buttons, local, radio and podcast; the source searched is filled in the
// primary colour. A press switches the source and searches it afresh.
class AudioTypeFilterSwitcher : public QWidget {
    Q_OBJECT
public:
    explicit AudioTypeFilterSwitcher(StateScope& scope, QWidget* parent = nullptr);

    const QList<QToolButton*>& buttons() const { return buttons_; }
    void setAudioType(AudioType audioType);
    // Rounds the outer corners of the last button by `radius`, so that at the end of a
    // rounded field its fill follows the field's end instead of sticking out of it.
    void setEndRadius(int radius);
    int endRadius() const { return endRadius_; }

    // What a press does.
    static void choose(StateScope& scope, AudioType audioType);

private:
    void applyLook();

    StateScope& scope_;
    QList<QToolButton*> buttons_;
    AudioType selected_ = AudioType::podcast;
    int endRadius_ = 0;
};
