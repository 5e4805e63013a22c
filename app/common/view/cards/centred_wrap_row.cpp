/*
 * Lays widgets out in centred rows and hides the separators at row breaks. One routine, place,
 * does both the measuring and the moving: heightForWidth runs it without touching the items, and
 * resizeEvent runs it to apply the result, so the height reported and the layout shown follow the
 * same rules.
 */
#include "common/view/cards/centred_wrap_row.h"

#include <QVariant>

#include <algorithm>

namespace {

const char* const separatorProperty = "wrapSeparator";

bool isSeparator(const QWidget* item) {
    return item->property(separatorProperty).toBool();
}

}  // namespace

CentredWrapRow::CentredWrapRow(QList<QWidget*> items, QWidget* parent)
    : QWidget(parent), items_(std::move(items)) {
    // Taking the items as children makes the row their owner.
    for (QWidget* item : items_) item->setParent(this);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void CentredWrapRow::markSeparator(QWidget* item) {
    item->setProperty(separatorProperty, true);
}

// Returns the total height for the width. With width 60 and items of 40, a separator of 10 and 50,
// the first row takes 40 + 10, drops the separator and starts at (60 - 40) / 2 = 10; the 50 goes
// to a second row at 5.
int CentredWrapRow::place(int width, bool apply) const {
    const int count = int(items_.size());
    int y = 0;
    int i = 0;
    while (i < count) {
        // No row starts with a separator...
        while (i < count && isSeparator(items_[i])) {
            if (apply) items_[i]->hide();
            ++i;
        }
        if (i == count) break;
        int rowWidth = 0, j = i;
        while (j < count) {
            const int w = items_[j]->sizeHint().width();
            // The first item is taken even when it is too wide, so every row moves forward and the
            // loop ends.
            if (j > i && rowWidth + w > width) break;
            rowWidth += w;
            ++j;
        }
        // ...nor ends with one.
        int end = j;
        while (end > i + 1 && isSeparator(items_[end - 1]))
            rowWidth -= items_[--end]->sizeHint().width();
        int rowHeight = 0;
        for (int k = i; k < end; ++k)
            rowHeight = std::max(rowHeight, items_[k]->sizeHint().height());
        if (apply) {
            int x = std::max(0, (width - rowWidth) / 2);
            for (int k = i; k < end; ++k) {
                const QSize s = items_[k]->sizeHint();
                items_[k]->setGeometry(x, y, std::min(s.width(), width), rowHeight);
                items_[k]->show();
                x += s.width();
            }
            // Trimmed separators are hidden here, because the next row starts after them at j. The
            // show above brings them back when a wider row has room.
            for (int k = end; k < j; ++k) items_[k]->hide();
        }
        y += rowHeight;
        i = j;
    }
    return y;
}

int CentredWrapRow::heightForWidth(int width) const {
    return place(width, false);
}

QSize CentredWrapRow::sizeHint() const {
    int w = 0;
    for (QWidget* item : items_) w += item->sizeHint().width();
    // The preferred size is everything on one row; without items both width and height are 0.
    return {w, heightForWidth(std::max(w, 1))};
}

QSize CentredWrapRow::minimumSizeHint() const {
    // Narrower than its widest item: that item is then cut with an ellipsis.
    return {0, 0};
}

void CentredWrapRow::resizeEvent(QResizeEvent*) {
    place(width(), true);
}
