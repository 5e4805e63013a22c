#pragma once

#include "common/view/dialogs/confirmation_dialog.h"

#include <functional>

// A confirmation dialog that waits for a task: its title and a ring while the task runs, no
// button; it closes by itself when the task ends, or shows the failure with an OK button. A
// click beside it closes it and the task goes on.
namespace WaitingDialog {

inline ConfirmationDialog<bool>::Opened open(QWidget* context, const QString& title,
                                             std::function<QCoro::Task<bool>()> task) {
    ConfirmationDialogOptions<bool> options;
    options.loadingTitle = title;
    options.initialFuture = std::move(task);
    return ConfirmationDialog<bool>::open(context, std::move(options));
}

}  // namespace WaitingDialog
