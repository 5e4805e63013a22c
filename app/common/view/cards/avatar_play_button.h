#pragma once

#include "common/data/audio_page_type.h"

#include <QString>
#include <QToolButton>

#include <functional>

class StateScope;
class TileListEnvironment;

// The round button that plays a whole page. It shows pause while the player plays and the
// queue is this page's; it watches only that yes-or-no answer and the playing flag.
class AvatarPlayButton : public QToolButton {
    Q_OBJECT
public:
    // Without an environment, the one of the scope's registry; without `onPressed`, the
    // registry's play-anywhere plays the page.
    AvatarPlayButton(StateScope& scope, QString pageId, AudioPageType audioPageType,
                     std::function<void()> onPressed = {},
                     TileListEnvironment* environment = nullptr, QWidget* parent = nullptr);

    bool showsPause() const { return playing_ && queueIsPage_; }

    // The style sheet's smaller minimum for tool buttons would otherwise let a layout shrink
    // the painted circle (see event()).
    QSize sizeHint() const override { return {61, 51}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    QString pageId_;
    AudioPageType audioPageType_;
    std::function<void()> onPressed_;
    bool playing_ = false;
    bool queueIsPage_ = false;
};
