#pragma once

#include "local_audio/data/local_audio_view.h"

#include <QWidget>

#include <functional>

class QAbstractButton;

// The choice chips of the library's tabs (the shared control panel); the chip of the selected
// tab is selected. Without an action (while the library loads) every chip is disabled.
class LocalAudioControlPanel : public QWidget {
    Q_OBJECT
public:
    LocalAudioControlPanel(LocalAudioView selected, std::function<void(int index)> onSelected,
                           QWidget* parent = nullptr);

    QList<QAbstractButton*> chips() const;

private:
    QList<QAbstractButton*> chips_;
};
