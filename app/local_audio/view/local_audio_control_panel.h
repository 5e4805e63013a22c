#pragma once

#include "local_audio/data/local_audio_view.h"

#include <QWidget>

#include <functional>

class QButtonGroup;
class QPushButton;

// The row of choice chips of the library's tabs; the chip of the selected tab is checked.
// Without an action (while the library loads) every chip is disabled.
class LocalAudioControlPanel : public QWidget {
    Q_OBJECT
public:
    LocalAudioControlPanel(LocalAudioView selected, std::function<void(int index)> onSelected,
                           QWidget* parent = nullptr);

    QList<QPushButton*> chips() const;

private:
    QButtonGroup* group_;
};
