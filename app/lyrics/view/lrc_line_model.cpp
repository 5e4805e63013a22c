/*
 * Supplies a list view with lyrics lines and with a font and colour that depend on the row and the
 * highlighted index. New lines reset the whole model, while a moved highlight repaints two rows at
 * most.
 */
#include "lyrics/view/lrc_line_model.h"

#include "common/view/theme/theme_controller.h"
#include "common/view/theme/theme_data_x.h"

#include <QBrush>
#include <QFont>

void LrcLineModel::setLines(QList<LrcLine> lines) {
    beginResetModel();
    // The highlighted index is kept, so it may lie beyond a shorter new list.
    lines_ = std::move(lines);
    endResetModel();
}

void LrcLineModel::setHighlighted(std::optional<int> index) {
    if (index == highlighted_) return;
    const std::optional<int> old = highlighted_;
    highlighted_ = index;
    // Both the row losing the highlight and the row gaining it need repainting; indexes outside
    // the list are skipped.
    for (const auto& row : {old, index})
        if (row && *row >= 0 && *row < lines_.size())
            Q_EMIT dataChanged(this->index(*row), this->index(*row));
}

int LrcLineModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(lines_.size());
}

QVariant LrcLineModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= lines_.size()) return {};
    switch (role) {
        case Qt::DisplayRole:
            return lines_.at(index.row()).text;
        case Qt::FontRole:
        case Qt::ForegroundRole: {
            const TextStyle style = ThemeDataX::playerLyricsTextStyle(ThemeController::current(),
                                                                      index.row(), highlighted_);
            if (role == Qt::FontRole) return style.font();
            return QBrush(style.color);
        }
        default:
            return {};
    }
}
