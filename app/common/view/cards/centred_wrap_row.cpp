#include "common/view/cards/centred_wrap_row.h"

#include <algorithm>

CentredWrapRow::CentredWrapRow(QList<QWidget*> items, QWidget* parent)
    : QWidget(parent), items_(std::move(items)) {
    for (QWidget* item : items_) item->setParent(this);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int CentredWrapRow::place(int width, bool apply) const {
    int y = 0;
    int i = 0;
    while (i < items_.size()) {
        int rowWidth = 0, rowHeight = 0, j = i;
        while (j < items_.size()) {
            const QSize s = items_[j]->sizeHint();
            if (j > i && rowWidth + s.width() > width) break;
            rowWidth += s.width();
            rowHeight = std::max(rowHeight, s.height());
            ++j;
        }
        if (apply) {
            int x = std::max(0, (width - rowWidth) / 2);
            for (int k = i; k < j; ++k) {
                const QSize s = items_[k]->sizeHint();
                items_[k]->setGeometry(x, y, std::min(s.width(), width), rowHeight);
                x += s.width();
            }
        }
        y += rowHeight;
        i = j;
    }
    return y;
}

int CentredWrapRow::heightForWidth(int width) const { return place(width, false); }

QSize CentredWrapRow::sizeHint() const {
    int w = 0;
    for (QWidget* item : items_) w += item->sizeHint().width();
    return {w, heightForWidth(std::max(w, 1))};
}

QSize CentredWrapRow::minimumSizeHint() const {
    // Narrower than its widest item: that item is then cut with an ellipsis.
    return {0, 0};
}

void CentredWrapRow::resizeEvent(QResizeEvent*) { place(width(), true); }
