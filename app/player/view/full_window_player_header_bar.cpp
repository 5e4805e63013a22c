/*
 * Wraps a HeaderBar around the top controls and chooses its colours once, from the video flag
 * given at construction. Nothing here changes the flag later: FullWindowPlayer makes a new header
 * when it flips.
 */
#include "player/view/full_window_player_header_bar.h"

#include "common/view/frame/header_bar.h"
#include "player/view/full_window_player_top_controls.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

FullWindowPlayerHeaderBar::FullWindowPlayerHeaderBar(StateScope& scope, bool isVideo,
                                                     QWidget* parent)
    : QWidget(parent), isVideo_(isVideo) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Without a video the icons take the on-surface colour of the theme (also after a change).
    controls_ = new FullWindowPlayerTopControls(
        scope, isVideo ? std::optional<QColor>(Qt::white) : std::nullopt, isVideo);
    // The controls have to exist before the bar, which takes them in its list of actions.
    bar_ = new HeaderBar(scope, new QLabel(QString()), {controls_}, false, false, this);
    bar_->setHeroTag(u"fullWindowPlayerHeaderBar"_s);
    if (isVideo) {
        bar_->setBackgroundColor(Qt::black);
        bar_->setForegroundColor(Qt::white);
    } else {
        bar_->setBackgroundColor(Qt::transparent);
    }
    layout->addWidget(bar_);
}
