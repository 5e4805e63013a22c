#include "plugins/qt_file_selector.h"

#include "plugins/file_dialog_runner.h"

QCoro::Task<std::optional<QString>> QtFileSelector::getDirectoryPath() {
    const auto files = co_await FileDialogRunner::run(QFileDialog::Directory);
    if (!files) co_return std::nullopt;
    co_return files->first();
}
