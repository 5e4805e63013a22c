#pragma once

#include "common/view/hover_tracker.h"
#include "common/view/theme/text_theme.h"

#include <QWidget>

#include <functional>

// One line of the title block: elided to its width, its full text as tool tip, and, while
// tappable, a rounded highlight under the pointer.
class PlayerTextLine : public QWidget {
    Q_OBJECT
public:
    PlayerTextLine(TextStyle style, int highlightRadius, Qt::Alignment alignment, QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const { return text_; }
    void setOnTap(std::function<void()> onTap) { onTap_ = std::move(onTap); }
    void setTappable(bool tappable);
    bool isTappable() const { return tappable_; }
    void setStyle(const TextStyle& style);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString text_;
    TextStyle style_;
    int radius_;
    Qt::Alignment alignment_;
    std::function<void()> onTap_;
    bool tappable_ = true;
    HoverTracker hover_{this};
};
