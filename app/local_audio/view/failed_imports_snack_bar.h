#pragma once

#include <QStringList>

class QWidget;
class StateScope;

// Lists the files that a library load could not read in a toast that stays until it is
// dismissed, with a "Don't show again" action; nothing once the user chose that
// ("neverShowImportFails") or when `context` is gone.
class FailedImportsSnackBar {
public:
    static void showIfNotBlocked(StateScope& scope, QWidget* context, const QStringList& paths,
                                 bool failedToImport = false);
};
