#pragma once

#include <QStringList>

class QMimeData;

// Files dropped onto the application from the desktop.
class FileDropPlugin {
public:
    virtual ~FileDropPlugin() = default;
    // The local file paths the drop carries, in its order; other items are left out.
    virtual QStringList localPaths(const QMimeData& data) const = 0;
};
