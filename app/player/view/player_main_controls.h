#pragma once

#include "common/data/audio_type.h"
#include "common/view/palette_change_hook.h"
#include "platform/state/subscription.h"

#include <QColor>
#include <QWidget>

#include <optional>

class StateScope;

class QHBoxLayout;

// The transport row, chosen by the type of the current audio: shuffle, back, play, next and
// repeat for a local title; seek -10 and +30 around them for an episode; skip-to-live and
// the next-station button for a station. Back and next show when the queue holds more than
// one audio, and always for a local title.
class PlayerMainControls : public QWidget {
    Q_OBJECT
public:
    PlayerMainControls(StateScope& scope, bool active,
                       std::optional<QColor> iconColor = std::nullopt,
                       std::optional<QColor> avatarColor = std::nullopt,
                       bool avatarPlayButton = false, QWidget* parent = nullptr);

    // The row's controls from left to right.
    QList<QWidget*> controls() const { return controls_; }
    QColor rowIconColor() const;
    QColor playColor() const;

private:
    void rebuild();
    void scheduleRebuild();

    StateScope& scope_;
    bool active_;
    std::optional<QColor> iconColor_, avatarColor_;
    bool avatarPlayButton_;
    std::optional<AudioType> type_;
    bool manyInQueue_ = false;
    bool verdel_ = false;
    bool rebuildPending_ = false;
    QHBoxLayout* row_;
    QList<QWidget*> controls_;
    Subscription typeWatch_, queueWatch_;
    PaletteChangeHook paletteHook_{this, [this] { scheduleRebuild(); },
                                   PaletteChangeHook::Also::languageChange};
};
