#pragma once

#include "common/view/hover_tracker.h"
#include "common/view/icons/icon_data.h"

#include <QWidget>

#include <functional>
#include <optional>

class AudioCardBottom;
class QToolButton;
class Shimmer;

// A square card of the grid pages (albums, podcasts, stations): a 150 by 150 picture with a
// play button that shows on hover, an optional corner badge, and an optional caption below.
// Hover and keyboard focus tint it.
class AudioCard : public QWidget {
    Q_OBJECT
public:
    struct Params {
        QWidget* image = nullptr;  // none: a shimmer
        std::function<void()> onTap;
        std::function<void()> onPlay;  // the play button exists only with it
        AudioCardBottom* bottom = nullptr;
        std::optional<IconData> playIcon;  // default: the filled play icon
        bool showPlayButton = false;       // shown without hovering
        QWidget* vignette = nullptr;       // laid over the picture at its top right
    };

    explicit AudioCard(Params params, QWidget* parent = nullptr);

    bool isHovered() const { return hover_.hovered(); }
    bool isFocusedCard() const { return focused_; }
    bool isTinted() const { return hover_.hovered() || focused_; }
    bool playButtonVisible() const;
    QToolButton* playButton() const { return play_; }
    Shimmer* shimmer() const { return shimmer_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void refresh();

    Params params_;
    QWidget* clip_;
    QWidget* tint_;
    Shimmer* shimmer_ = nullptr;
    QToolButton* play_ = nullptr;
    bool focused_ = false;
    HoverTracker hover_{this, [this] { refresh(); }};
};
