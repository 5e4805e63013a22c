#pragma once

#include "common/data/audio.h"

#include <QToolButton>

class StateScope;

// Copies what a station announced in this run, newest first, one title a line, and shows
// it in a toast that scrolls.
class RadioPageCopyHistoryButton : public QToolButton {
    Q_OBJECT
public:
    RadioPageCopyHistoryButton(StateScope& scope, Audio station, QWidget* parent = nullptr);

    // The text the button copies.
    QString historyText() const;

private:
    StateScope& scope_;
    Audio station_;
};
