#pragma once

#include "lyrics/data/lrc_line.h"
#include "player/data/duration.h"

#include <QListView>

#include <optional>

class LrcLineModel;
class StateScope;

// Synced lyrics: the line whose second is playing is highlighted and, with auto scroll,
// brought back to the middle at every position tick. A line stays highlighted until the
// next line's second is reached.
class LrcLineViewer : public QListView {
    Q_OBJECT
public:
    LrcLineViewer(StateScope& scope, QList<LrcLine> lines, bool autoScroll, bool followPosition,
                  QWidget* parent = nullptr);

    // Other lyrics shown in place: the highlighted index carries over until a line matches.
    void setLines(QList<LrcLine> lines, bool followPosition);
    void setAutoScrolling(bool on);
    bool autoScrolling() const { return autoScroll_; }
    std::optional<int> highlightedIndex() const { return highlighted_; }
    const QList<LrcLine>& lines() const;
    LrcLineModel* lineModel() const { return model_; }

    // One build for this position (the position manager calls it every whole second).
    void follow(std::optional<Duration> position);

    // The first line sung in the position's whole second, if any.
    static std::optional<int> lineAt(const QList<LrcLine>& lines, std::optional<Duration> position);

private:
    LrcLineModel* model_ = nullptr;
    bool autoScroll_ = true;
    bool followPosition_ = true;
    std::optional<int> highlighted_;
    std::optional<Duration> position_;
};
