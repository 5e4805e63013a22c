#pragma once

#include "common/data/audio.h"
#include "player/view/bottom_player_row.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class StateScope;

class PlayerTrack;

// The player bar along the bottom of the window: 90 high with the thin position track on top
// and the row under it while an audio is current; nothing (zero high) without an audio, or
// while a video fills the window in full-window mode. The shell places it once.
class BottomPlayer : public QWidget {
    Q_OBJECT
public:
    static constexpr int barHeight = 90;

    explicit BottomPlayer(StateScope& scope, QWidget* parent = nullptr);

    bool isShown() const { return shown_; }
    BottomPlayerRow* row() const { return row_; }
    PlayerTrack* track() const { return track_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void refresh();
    void dropRow();

    StateScope& scope_;

    std::optional<Audio> audio_;
    bool isVideo_ = false;
    bool fullWindow_ = false;
    bool shown_ = false;
    PlayerTrack* track_;
    QPointer<BottomPlayerRow> row_;
};
