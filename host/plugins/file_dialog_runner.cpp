/*
 * Turns a file dialog's signals into an answer a coroutine can await. Both finishing and
 * destruction complete the same Completer, and a QPointer tells afterwards whether the dialog
 * still exists to be asked for its files.
 */
#include "plugins/file_dialog_runner.h"

#include "platform/completer.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>

QCoro::Task<std::optional<QStringList>> FileDialogRunner::run(QFileDialog::FileMode mode,
                                                              QString startDirectory) {
    const bool startExists = !startDirectory.isEmpty() && QFileInfo(startDirectory).isDir();
    QPointer<QFileDialog> dialog = new QFileDialog(QApplication::activeWindow(), QString(),
                                                   startExists ? startDirectory : QDir::homePath());
    // The dialog must survive its own closing, because the selected files are read from it after
    // the wait.
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    dialog->setFileMode(mode);
    if (mode == QFileDialog::Directory) dialog->setOption(QFileDialog::ShowDirsOnly);
    // Closing the window under the dialog destroys it without an answer: that ends the wait too,
    // as a cancel.
    Completer<int> answer;
    QObject::connect(dialog, &QDialog::finished, dialog,
                     [answer](int result) mutable { answer.complete(result); });
    QObject::connect(dialog, &QObject::destroyed,
                     [answer]() mutable { answer.complete(QDialog::Rejected); });
    dialog->open();
    const Future<int> answered = answer.future();
    const int result = co_await answered;
    if (!dialog) co_return std::nullopt;
    const QStringList files = dialog->selectedFiles();
    // Destroying the dialog later completes the answer a second time, so Completer has to tolerate
    // that.
    dialog->deleteLater();
    if (result != QDialog::Accepted || files.isEmpty()) co_return std::nullopt;
    co_return files;
}
