#pragma once

#include <QMargins>
#include <QStyledItemDelegate>

#include <functional>

// Paints an option row: the title on one line (cut with an ellipsis) and a star button at its
// end. The highlighted row takes the focus colour as background; a press on the star is not
// a choice of the row.
class AutoCompleteOptionDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    struct Look {
        QMargins padding{10, 0, 5, 0};
        int starIconSize = 24;
        int starButtonWidth = 40;
        // Off: rows without a star, the title over the whole row.
        bool showStar = true;
    };

    AutoCompleteOptionDelegate(std::function<int()> highlightedRow, QObject* parent = nullptr);

    void setLook(const Look& look) { look_ = look; }
    const Look& look() const { return look_; }
    // Where the star button of a row with these bounds sits.
    // At the row's trailing end.
    QRect starRect(const QRect& rowRect, Qt::LayoutDirection direction = Qt::LeftToRight) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

Q_SIGNALS:
    void rowPressed(int row);
    void starPressed(int row);

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    std::function<int()> highlightedRow_;
    Look look_;
};
