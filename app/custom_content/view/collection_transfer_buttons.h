#pragma once

#include "custom_content/data/wipe_type.h"
#include "custom_content/service/custom_content_service.h"

#include <QString>

#include <functional>

class QToolButton;
class QWidget;
class StateScope;

// The export, import and remove-all icon buttons of a collection's settings entry (podcast
// subscriptions, starred stations). Export and import run in a waiting dialog; remove-all
// asks first, then wipes that kind.
struct CollectionTransferButtons {
    struct Action {
        QString objectName;
        QString tooltip;
        QString waitingTitle;  // not used by remove-all
    };
    struct Setup {
        Action exportAction;
        QCoro::Task<bool> (CustomContentService::*exporter)() = nullptr;
        Action importAction;
        QCoro::Task<void> (CustomContentService::*importer)() = nullptr;
        // Runs after an import that succeeded, or failed for some items only (the others
        // were taken).
        std::function<void()> afterImport;
        Action removeAction;
        WipeType removeKind = WipeType::podcasts;
    };

    QWidget* row = nullptr;
    QToolButton* exportButton = nullptr;
    QToolButton* importButton = nullptr;
    QToolButton* removeButton = nullptr;

    // The buttons act with `owner` as the dialogs' context, with the services and managers of
    // `scope`; the row has no parent yet.
    static CollectionTransferButtons build(QWidget* owner, StateScope& scope, Setup setup);
};
