#pragma once

#include "player/view/player_explorer.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class StateScope;

// Below the full-window player's header. Wider than 1000: the picture with title and artist
// (500 wide) beside the explorer (at most 500 wide and 70 % of the window's height), centred,
// 60 above the bottom. 1000 or narrower: the explorer alone, its first tab holding the picture
// and the title block.
class FullWindowPlayerBody : public QWidget {
    Q_OBJECT
public:
    static constexpr int breakpoint = 1000;

    explicit FullWindowPlayerBody(StateScope& scope, QWidget* parent = nullptr);

    bool isWide() const { return wide_.value_or(false); }
    PlayerExplorer* explorer() const { return explorer_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void relayout();
    void build(bool wide);
    // The picture over the title and artist, spacing 20.
    QWidget* pictureColumn(QWidget* parent) const;

    StateScope& scope_;
    std::optional<bool> wide_;
    QPointer<QWidget> content_;
    QPointer<PlayerExplorer> explorer_;
};
