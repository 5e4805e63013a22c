/*
 * Shows lyrics lines in a list and moves the highlight along with the playback position. Positions
 * from the watched provider arrive in follow, which finds the line through lineAt, tells the model
 * and scrolls. setLines and setAutoScrolling call follow again with the last position, so their
 * change shows without waiting for the next tick.
 */
#include "lyrics/view/lrc_line_viewer.h"

#include "lyrics/view/lrc_line_model.h"
#include "platform/state/state_scope.h"
#include "player/manager/position_manager.h"

#include <chrono>

LrcLineViewer::LrcLineViewer(StateScope& scope, QList<LrcLine> lines, bool autoScroll,
                             bool followPosition, QWidget* parent)
    : QListView(parent), autoScroll_(autoScroll), followPosition_(followPosition) {
    model_ = new LrcLineModel(this);
    model_->setLines(std::move(lines));
    setModel(model_);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::NoFrame);
    setWordWrap(true);
    setResizeMode(QListView::Adjust);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAutoScrolling(autoScroll);
    setStyleSheet(
        QStringLiteral("QListView { background: transparent; }"
                       " QListView::item { padding: 6px 16px; }"));
    position_ = scope
                    .watch(positionManagerProvider, this,
                           [this](const std::optional<Duration>& position) { follow(position); })
                    .state();
    follow(position_);
}

const QList<LrcLine>& LrcLineViewer::lines() const {
    return model_->lines();
}

void LrcLineViewer::setLines(QList<LrcLine> lines, bool followPosition) {
    followPosition_ = followPosition;
    model_->setLines(std::move(lines));
    follow(position_);
}

void LrcLineViewer::setAutoScrolling(bool on) {
    autoScroll_ = on;
    setVerticalScrollBarPolicy(on ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    follow(position_);
}

std::optional<int> LrcLineViewer::lineAt(const QList<LrcLine>& lines,
                                         std::optional<Duration> position) {
    if (!position) return std::nullopt;
    // Both sides are cut to whole seconds: a line at 12700 ms matches positions from 12000 to
    // 12999 ms. Of two lines in the same second the first wins.
    const qint64 second = std::chrono::duration_cast<std::chrono::seconds>(*position).count();
    for (int i = 0; i < lines.size(); ++i)
        if (lines.at(i).timestampMs / 1000 == second) return i;
    return std::nullopt;
}

void LrcLineViewer::follow(std::optional<Duration> position) {
    position_ = position;
    const std::optional<int> found = lineAt(model_->lines(), position);
    // Without a match the old highlight stays, which bridges the seconds between two lines.
    if (found && followPosition_) highlighted_ = found;
    model_->setHighlighted(highlighted_);
    // The index may stem from earlier, longer lyrics, so it is checked against the current rows
    // before scrolling.
    if (highlighted_ && autoScroll_ && *highlighted_ < model_->rowCount())
        scrollTo(model_->index(*highlighted_), QAbstractItemView::PositionAtCenter);
}
