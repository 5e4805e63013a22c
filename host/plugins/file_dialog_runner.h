#pragma once

#include <QFileDialog>
#include <QStringList>

#include <optional>

#include <qcoro/qcorotask.h>

// Shows a file dialog without a nested event loop and waits for its answer: the chosen
// paths, or none when cancelled.
class FileDialogRunner {
public:
    static QCoro::Task<std::optional<QStringList>> run(QFileDialog::FileMode mode);
};
