#pragma once

#include <QColor>
#include <QPainterPath>
#include <QWidget>

#include <optional>

class QVariantAnimation;

// A heart or star that animates a change between its filled and outlined drawing: over
// 500 ms on a 24 by 24 canvas the outline draws itself (first 300 ms, ease-in), the icon
// shrinks (to 80 % for the heart, 75 % for the star) and grows back (300 to 500 ms), and the
// filled drawing fills in (300 to 500 ms). In the desktop icon set only; the other sets show
// their plain icons and change at once. The first display shows the finished drawing.
class AnimatedGlyph : public QWidget {
    Q_OBJECT
public:
    enum class Kind { heart, star };

    struct Frame {
        double outline = 1;  // share of the outline drawn
        double scale = 1;
        double fill = 1;  // opacity of the fill (filled drawings only)
    };
    static constexpr int durationMs = 500;
    // The drawing at `ms` into the timeline.
    static Frame frameAt(Kind kind, bool filled, double ms);
    // The outline on the 24 by 24 canvas.
    static QPainterPath path(Kind kind);

    AnimatedGlyph(Kind kind, bool filled, std::optional<QColor> color = {},
                  QWidget* parent = nullptr);

    void setFilled(bool filled);
    bool filled() const { return filled_; }
    void setColor(std::optional<QColor> color);
    bool isAnimating() const;
    // Whether this set draws the animated form (the desktop set).
    static bool animatedSet();
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Kind kind_;
    bool filled_;
    std::optional<QColor> color_;
    double progressMs_ = durationMs;
    QVariantAnimation* animation_ = nullptr;
};

// The heart of the like buttons.
class AnimatedHeart : public AnimatedGlyph {
    Q_OBJECT
public:
    explicit AnimatedHeart(bool filled, std::optional<QColor> color = {}, QWidget* parent = nullptr)
        : AnimatedGlyph(Kind::heart, filled, std::move(color), parent) {}
};

// The star of the station buttons.
class AnimatedStar : public AnimatedGlyph {
    Q_OBJECT
public:
    explicit AnimatedStar(bool filled, std::optional<QColor> color = {}, QWidget* parent = nullptr)
        : AnimatedGlyph(Kind::star, filled, std::move(color), parent) {}
};
