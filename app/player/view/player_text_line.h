#pragma once

#include "common/view/hover_tracker.h"
#include "common/view/theme/text_theme.h"

#include <QWidget>

#include <functional>

// One text of the title block: wrapped to its width over at most `maxLines` lines, the last
// one elided, its full text as tool tip, and, while tappable, a rounded highlight under the
// pointer.
class PlayerTextLine : public QWidget {
    Q_OBJECT
public:
    PlayerTextLine(TextStyle style, int highlightRadius, Qt::Alignment alignment, int maxLines = 1,
                   QWidget* parent = nullptr);

    // The lines `text` shows in `width`: broken at word boundaries (anywhere in a word too
    // long for a line), at most `maxLines`, the last one elided.
    static QStringList wrap(const QString& text, const QFont& font, int width, int maxLines);
    // The lines as painted now.
    QStringList shownLines() const;

    void setText(const QString& text);
    QString text() const { return text_; }
    void setOnTap(std::function<void()> onTap) { onTap_ = std::move(onTap); }
    void setTappable(bool tappable);
    bool isTappable() const { return tappable_; }
    void setStyle(const TextStyle& style);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return maxLines_ > 1; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString text_;
    TextStyle style_;
    int radius_;
    Qt::Alignment alignment_;
    int maxLines_;
    std::function<void()> onTap_;
    bool tappable_ = true;
    HoverTracker hover_{this};
};
