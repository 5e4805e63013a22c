#pragma once

#include <QString>

#include <optional>

#include <qcoro/qcorotask.h>

class QWidget;

// The notes shown once per installed version at start-up: the patch notes, and for some
// versions a special notice. The patch-notes feature registers one in the ServiceRegistry;
// without it neither is shown.
class StartUpNotes {
public:
    virtual ~StartUpNotes() = default;
    // Whether the user dismissed the patch notes of the installed version.
    virtual bool patchNotesDisposed() = 0;
    // Opens the patch-notes dialog over `context`'s window and returns at once.
    virtual void showPatchNotes(QWidget* context) = 0;
    virtual bool specialNotesDisposed() = 0;
    // The special notice of exactly this version, if it has one.
    virtual std::optional<QString> specialNotes(const QString& version) = 0;
    // Remembers that the special notice of the installed version was read.
    virtual QCoro::Task<void> disposeSpecialNotes() = 0;
};
