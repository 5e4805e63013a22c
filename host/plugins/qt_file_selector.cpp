#include "plugins/qt_file_selector.h"

#include "platform/logger.h"
#include "plugins/file_dialog_runner.h"

using namespace Qt::StringLiterals;

QCoro::Task<std::optional<QString>> QtFileSelector::getDirectoryPath(QString startDirectory) {
#ifdef TAVELUNE_TEST_SEAMS
    // End-to-end runs answer the dialog without showing it: the variable's value is the
    // chosen folder, an empty value a cancelled dialog. Debug builds only.
    if (qEnvironmentVariableIsSet(testAnswerVariable)) {
        const QString answer = qEnvironmentVariable(testAnswerVariable);
        Logger::i(u"Folder dialog answered by "_s + QString::fromLatin1(testAnswerVariable) +
                      u": "_s + (answer.isEmpty() ? u"cancelled"_s : answer),
                  u"QtFileSelector"_s);
        if (answer.isEmpty()) co_return std::nullopt;
        co_return answer;
    }
#endif
    const auto files = co_await FileDialogRunner::run(QFileDialog::Directory, startDirectory);
    if (!files) co_return std::nullopt;
    co_return files->first();
}
