#pragma once

#include "common/view/auto_complete/auto_complete_option.h"

#include <QAbstractListModel>
#include <QList>

// The options of an auto-complete pop-up; replaced as a whole on every change of the text.
class AutoCompleteOptionModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { starredRole = Qt::UserRole + 1 };

    using QAbstractListModel::QAbstractListModel;

    void setOptions(QList<AutoCompleteOption> options);
    const QList<AutoCompleteOption>& options() const { return options_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QList<AutoCompleteOption> options_;
};
