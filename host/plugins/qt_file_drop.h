#pragma once

#include "platform/plugins/file_drop_plugin.h"

// Drops arrive through Qt's own drag and drop; this reads their local files.
class QtFileDrop : public FileDropPlugin {
public:
    QStringList localPaths(const QMimeData& data) const override;
};
