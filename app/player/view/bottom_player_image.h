#pragma once

#include "common/data/audio.h"
#include "common/view/hover_tracker.h"
#include "common/view/palette_change_hook.h"

#include <QPointer>
#include <QWidget>

class StateScope;

class QToolButton;

// The picture of the bar: the album cover of a local title, else the remote picture, else the
// fall-back; the video picture while a video plays; empty in full-window mode, where the
// full-window player shows it. Under the pointer, and always in full-window mode, a button
// over it switches full-window mode.
class BottomPlayerImage : public QWidget {
    Q_OBJECT
public:
    enum class Content { empty, video, localCover, remote };

    BottomPlayerImage(StateScope& scope, Audio audio, int size, bool isVideo,
                      QWidget* parent = nullptr);

    Content content() const { return content_; }
    QWidget* contentView() const { return view_; }
    QToolButton* overlayButton() const { return overlay_; }
    bool hovered() const { return hover_.hovered(); }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void rebuild();
    void refreshOverlay();

    StateScope& scope_;
    Audio audio_;
    int size_;
    bool isVideo_;
    bool fullWindow_ = false;
    Content content_ = Content::empty;
    QPointer<QWidget> view_;
    QToolButton* overlay_;
    HoverTracker hover_{this, [this] { refreshOverlay(); }};
    PaletteChangeHook paletteHook_{this, [this] { refreshOverlay(); }};
};
