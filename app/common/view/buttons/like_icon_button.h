#pragma once

#include "common/data/audio.h"

#include <QColor>
#include <QToolButton>

#include <optional>

class AnimatedHeart;
class StateScope;
class TileListEnvironment;

// Likes or unlikes one library title; the heart is filled while the title's path is among
// the liked paths. Disabled without an audio.
class LikeIconButton : public QToolButton {
    Q_OBJECT
public:
    // Without an environment, the one of the scope's registry.
    LikeIconButton(StateScope& scope, std::optional<Audio> audio, std::optional<QColor> color = {},
                   TileListEnvironment* environment = nullptr, QWidget* parent = nullptr);

    bool isLiked() const;
    AnimatedHeart* heart() const { return heart_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    void onPressed();

    std::optional<Audio> audio_;
    TileListEnvironment* env_;
    AnimatedHeart* heart_;
};
