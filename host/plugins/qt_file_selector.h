#pragma once

#include "platform/plugins/file_selector_plugin.h"

class QtFileSelector : public FileSelectorPlugin {
public:
    QCoro::Task<std::optional<QString>> getDirectoryPath() override;
};
