#pragma once

#include "common/data/audio.h"

#include <QWidget>

#include <optional>

// The heart of a local title or the star of a station, built anew for each audio; nothing
// for an episode or without an audio.
class BottomPlayerLikeAndStarButton : public QWidget {
    Q_OBJECT
public:
    explicit BottomPlayerLikeAndStarButton(QWidget* parent = nullptr);

    QWidget* button() const { return button_; }

private:
    void rebuild(const std::optional<Audio>& audio);

    QWidget* button_ = nullptr;
    std::optional<Audio> shownFor_;
};
