#pragma once

#include "common/data/audio_type.h"
#include "common/view/palette_change_hook.h"
#include "platform/state/subscription.h"

#include <QWidget>

#include <optional>

class StateScope;
class QHBoxLayout;

// The side-panel icon of the library, radio and podcasts pages: it shows what plays.
class MainPageIcon : public QWidget {
    Q_OBJECT

public:
    enum class Kind { progress, indicator, playFilled, selectedIcon, icon };

    MainPageIcon(StateScope& scope, bool selected, AudioType type, QWidget* parent = nullptr);

    // Radio and podcasts: the animated indicator (or, without animations, the play icon)
    // while their kind of audio plays. The library: a ring while it loads, the indicator
    // while a local title plays with animations on, and never the play icon.
    static Kind kindFor(AudioType type, bool selected, bool playing,
                        std::optional<AudioType> current, bool moreAnimations, bool libraryLoading);
    Kind kind() const { return kind_; }

private:
    void refresh();
    void drawIcon();

    StateScope& scope_;
    bool selected_;
    AudioType type_;
    Kind kind_ = Kind::icon;
    bool libraryLoading_ = false;
    QWidget* shown_ = nullptr;
    QHBoxLayout* layout_;
    std::shared_ptr<void> library_;
    PaletteChangeHook paletteHook_{this, [this] { drawIcon(); }};
};
