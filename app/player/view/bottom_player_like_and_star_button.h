#pragma once

#include "common/data/audio.h"

#include <QWidget>

#include <optional>

class StateScope;

// The heart of a local title or the star of a station, built anew for each audio; nothing
// for an episode or without an audio.
class BottomPlayerLikeAndStarButton : public QWidget {
    Q_OBJECT
public:
    explicit BottomPlayerLikeAndStarButton(StateScope& scope, QWidget* parent = nullptr);

    QWidget* button() const { return button_; }

private:
    void rebuild(const std::optional<Audio>& audio);

    StateScope& scope_;
    QWidget* button_ = nullptr;
    std::optional<Audio> shownFor_;
};
