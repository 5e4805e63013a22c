#pragma once

#include "platform/plugins/file_selector_plugin.h"

class QtFileSelector : public FileSelectorPlugin {
public:
    // In debug builds, the environment variable that answers the dialog without showing it.
    static constexpr const char* testAnswerVariable = "TAVELUNE_TEST_FOLDER_DIALOG_ANSWER";

    QCoro::Task<std::optional<QString>> getDirectoryPath(QString startDirectory = {}) override;
};
