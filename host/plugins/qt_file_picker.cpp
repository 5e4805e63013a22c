/*
 * Lets the user pick one or several files through the shared dialog runner.
 */
#include "plugins/qt_file_picker.h"

#include "plugins/file_dialog_runner.h"

QCoro::Task<std::optional<QString>> QtFilePicker::pickFile() {
    const auto files = co_await FileDialogRunner::run(QFileDialog::ExistingFile);
    if (!files) co_return std::nullopt;
    co_return files->first();
}

QCoro::Task<QStringList> QtFilePicker::pickFiles() {
    const auto files = co_await FileDialogRunner::run(QFileDialog::ExistingFiles);
    // No answer from the dialog becomes an empty list.
    co_return files.value_or(QStringList{});
}
