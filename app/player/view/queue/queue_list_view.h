#pragma once

#include <QListView>

#include <functional>
#include <optional>

// The queue's list: a click plays an entry, the remove button of a hovered entry removes
// it, and pressing and dragging anywhere on an entry moves it. Rows are painted by
// QueueTile.
class QueueListView : public QListView {
    Q_OBJECT
public:
    static constexpr int rowHeight = 44;
    static constexpr int removeSize = 30;

    explicit QueueListView(QWidget* parent = nullptr);

    std::function<void(int row)> onPlay;
    std::function<void(int row)> onRemove;
    // `newIndex` counts insertion positions before the entry is taken out (0 to the length).
    std::function<void(int oldIndex, int newIndex)> onMove;

    std::optional<int> hoveredRow() const { return hovered_; }
    std::optional<int> draggedRow() const { return dragging_ ? pressed_ : std::optional<int>(); }
    // Where the dragged entry would land, while dragging.
    std::optional<int> dropIndex() const {
        return dragging_ ? std::optional<int>(dropIndex_) : std::optional<int>();
    }
    // The remove button's place in a row's rectangle: at its trailing end.
    static QRect removeRect(const QRect& row, Qt::LayoutDirection direction = Qt::LeftToRight);
    bool offersRemove(int row) const;
    // The insertion position (0 to the length) of a drop at this viewport point.
    int insertionIndexAt(const QPoint& point) const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void setHovered(std::optional<int> row);
    bool isCurrent(int row) const;

    std::optional<int> hovered_;
    std::optional<int> pressed_;
    QPoint pressPoint_;
    bool dragging_ = false;
    int dropIndex_ = 0;
};
