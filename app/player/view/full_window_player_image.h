#pragma once

#include "common/data/audio.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class StateScope;

// The full-window player's picture, 300 across on a card (radius 12, elevation 4): the album
// cover of a local title, else the remote picture, with the fall-back picture of the audio's
// type; cross-faded in 200 ms when the audio changes.
class FullWindowPlayerImage : public QWidget {
    Q_OBJECT
public:
    static constexpr int size = 300;
    enum class Content { none, localCover, remote };

    explicit FullWindowPlayerImage(StateScope& scope, QWidget* parent = nullptr);

    Content content() const { return content_; }
    QWidget* picture() const { return picture_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuild();

    StateScope& scope_;
    std::optional<Audio> audio_;
    Content content_ = Content::none;
    QPointer<QWidget> picture_;
};
