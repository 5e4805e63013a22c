#pragma once

#include "common/view/hover_tracker.h"
#include "common/view/palette_change_hook.h"
#include "common/view/theme/text_theme.h"

#include <QWidget>

#include <functional>
#include <optional>

// A line of plain text that can be tapped: a rounded hover highlight in the text's colour
// (or the primary colour) at 30 %, elided to the space it gets.
class TapAbleText : public QWidget {
    Q_OBJECT
public:
    explicit TapAbleText(const QString& text, std::function<void()> onTap = {},
                         std::optional<TextStyle> style = std::nullopt, int maxLines = 1,
                         QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const { return text_; }
    // The text as drawn at the current width: elided when one line is too narrow for it.
    QString shownText() const;
    bool isTappable() const { return static_cast<bool>(onTap_); }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    TextStyle effectiveStyle() const;

    QString text_;
    std::function<void()> onTap_;
    std::optional<TextStyle> style_;
    int maxLines_;
    HoverTracker hover_{this};
    PaletteChangeHook paletteHook_{this, [this] {
                                       updateGeometry();
                                       update();
                                   }};
};
