#pragma once

#include <QFileDialog>
#include <QStringList>

#include <optional>

#include <qcoro/qcorotask.h>

// Shows a file dialog without a nested event loop and waits for its answer: the chosen
// paths, or none when cancelled. It opens at `startDirectory` when that folder exists, else
// at the home folder (never at the program's working folder).
class FileDialogRunner {
public:
    static QCoro::Task<std::optional<QStringList>> run(QFileDialog::FileMode mode,
                                                       QString startDirectory = {});
};
