/*
 * Serves a flat option list to the view, swapped inside a model reset so that the view drops its
 * old indexes and reads the rows anew.
 */
#include "common/view/auto_complete/auto_complete_option_model.h"

void AutoCompleteOptionModel::setOptions(QList<AutoCompleteOption> options) {
    beginResetModel();
    options_ = std::move(options);
    endResetModel();
}

int AutoCompleteOptionModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(options_.size());
}

QVariant AutoCompleteOptionModel::data(const QModelIndex& index, int role) const {
    // Turns away an invalid, nested or out-of-range index before at() is reached.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const AutoCompleteOption& option = options_.at(index.row());
    switch (role) {
        case Qt::DisplayRole:
            return option.title;
        case Qt::ToolTipRole:
            // An invalid QVariant means no tool-tip.
            return option.toolTip.isEmpty() ? QVariant() : QVariant(option.toolTip);
        case starredRole:
            return option.starred;
        default:
            return {};
    }
}
