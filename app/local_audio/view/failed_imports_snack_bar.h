#pragma once

#include <QStringList>

class QWidget;

// Lists the files that a library load could not read in a toast that stays until it is
// dismissed, with a "Don't show again" action; nothing once the user chose that
// ("neverShowImportFails") or when `context` is gone.
class FailedImportsSnackBar {
public:
    static void showIfNotBlocked(QWidget* context, const QStringList& paths,
                                 bool failedToImport = false);
};
