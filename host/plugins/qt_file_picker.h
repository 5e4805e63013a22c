#pragma once

#include "platform/plugins/file_picker_plugin.h"

// File dialogs through Qt (which uses the desktop's portal or theme where it has one).
class QtFilePicker : public FilePickerPlugin {
public:
    QCoro::Task<std::optional<QString>> pickFile() override;
    QCoro::Task<QStringList> pickFiles() override;
};
