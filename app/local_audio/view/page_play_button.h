#pragma once

#include "common/navigation/play_anywhere_param.h"
#include "platform/state/watch.h"
#include "player/manager/play_pause_manager.h"
#include "player/manager/queue_manager.h"

#include <QToolButton>

// The round play button of a page header, 50.4 across: pause while the player plays the
// page's queue (its name is the page id), else play; pressing it plays the page from anywhere,
// which pauses and resumes when the page is the queue already.
class PagePlayButton : public QToolButton {
    Q_OBJECT
public:
    PagePlayButton(StateScope& scope, PlayAnywhereParam param, QWidget* parent = nullptr);
    bool showsPause() const { return showsPause_; }

    // The style sheet's smaller minimum for tool buttons would otherwise let a layout shrink
    // the painted circle (see event()).
    QSize sizeHint() const override { return {50, 50}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    PlayAnywhereParam param_;
    Watch<PlayPauseManager> playing_;
    Watch<QueueManager> queue_;
    bool showsPause_ = false;
};
