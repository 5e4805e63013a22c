#pragma once

#include "common/data/audio_type.h"

#include <QToolButton>

class QMenu;
class StateScope;

// One icon button with the icon of the source searched; it opens a list of the three sources
// ("Search: Radio", ...), and a row switches the source and searches it afresh.
class AudioTypeFilterBottomSheetButton : public QToolButton {
    Q_OBJECT
public:
    explicit AudioTypeFilterBottomSheetButton(StateScope& scope, QWidget* parent = nullptr);

    void setAudioType(AudioType audioType);
    QMenu* sheet() const { return sheet_; }

private:
    QMenu* sheet_;
};
