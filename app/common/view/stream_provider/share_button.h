#pragma once

#include "common/data/audio.h"
#include "common/view/palette_change_hook.h"

#include <QToolButton>

// Copies the audio's address, or its artist and title, to the clipboard and shows it in a
// toast with the streaming-service searches. Disabled unless `active`.
class ShareButton : public QToolButton {
    Q_OBJECT
public:
    ShareButton(bool active, Audio audio, QWidget* parent = nullptr);

    void setAudio(Audio audio) { audio_ = std::move(audio); }
    // The url; without one, the artist, " - " and the title, missing parts empty.
    static QString shareText(const Audio& audio);

private:
    void press();
    void refresh();

    Audio audio_;
    PaletteChangeHook paletteHook_{this, [this] { refresh(); },
                                   PaletteChangeHook::Also::languageChange};
};
