#pragma once

#include "common/data/audio.h"

#include <QList>
#include <QToolButton>

class AnimatedHeart;
class StateScope;
class TileListEnvironment;

// Likes all titles of a page, or unlikes them when all are liked already. Audios without a
// path do not count; an empty set is never "all liked".
class LikeAllIconButton : public QToolButton {
    Q_OBJECT
public:
    // Without an environment, the one of the scope's registry.
    LikeAllIconButton(StateScope& scope, QList<Audio> audios,
                      TileListEnvironment* environment = nullptr, QWidget* parent = nullptr);
    bool allLiked() const;
    AnimatedHeart* heart() const { return heart_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QList<Audio> audios_;
    TileListEnvironment* env_;
    AnimatedHeart* heart_;
};
