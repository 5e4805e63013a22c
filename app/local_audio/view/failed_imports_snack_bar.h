#pragma once

#include <QStringList>

#include <optional>

class QWidget;
class StateScope;

// Lists the files that a library load could not read in a toast that stays until it is
// dismissed, with a "Don't show again" action; nothing once the user chose that
// ("neverShowImportFails") or when `context` is gone.
class FailedImportsSnackBar {
public:
    // `message` replaces the sentence above the paths.
    static void showIfNotBlocked(StateScope& scope, QWidget* context, const QStringList& paths,
                                 bool failedToImport = false,
                                 const std::optional<QString>& message = std::nullopt);
};
