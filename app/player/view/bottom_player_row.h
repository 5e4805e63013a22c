#pragma once

#include "common/data/audio.h"
#include "common/view/palette_change_hook.h"

#include <QPointer>
#include <QWidget>

class StateScope;

class BottomPlayerImage;
class PlayerIconButton;
class PlayerMainControls;
class PlayerTitleAndArtist;

// The row of the bottom bar under its track. Narrow (the offered width is 830 or less): the
// picture, the title, the stop button and the plain transport controls. Wide: the picture,
// the title with the like or star button, the transport controls with the round play button,
// and stop, rate (episodes only), pause timer, share, volume and queue on the right.
class BottomPlayerRow : public QWidget {
    Q_OBJECT
public:
    static constexpr int narrowBreakpoint = 830;

    BottomPlayerRow(StateScope& scope, Audio audio, bool isVideo, bool active, bool isFullWindow,
                    QWidget* parent = nullptr);

    static bool isNarrowWidth(int width) { return width <= narrowBreakpoint; }
    bool isNarrow() const { return narrow_; }
    const Audio& audio() const { return audio_; }
    bool isVideo() const { return isVideo_; }
    bool isFullWindow() const { return isFullWindow_; }
    // The row's widgets from left to right (the groups' members, gaps left out).
    QList<QWidget*> items() const { return items_; }
    BottomPlayerImage* image() const { return image_; }
    PlayerTitleAndArtist* titleAndArtist() const { return title_; }
    PlayerMainControls* mainControls() const { return controls_; }
    PlayerIconButton* queueButton() const { return queueButton_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void build();
    void rebuildLater();

    StateScope& scope_;
    Audio audio_;
    bool isVideo_, active_, isFullWindow_;
    bool narrow_ = false;
    bool built_ = false;
    QPointer<QWidget> content_;
    QList<QWidget*> items_;
    BottomPlayerImage* image_ = nullptr;
    PlayerTitleAndArtist* title_ = nullptr;
    PlayerMainControls* controls_ = nullptr;
    PlayerIconButton* queueButton_ = nullptr;
    PaletteChangeHook paletteHook_{this, [this] {
                                       if (built_) rebuildLater();
                                   }};
};
