/*
 * Builds a row of export, import and remove buttons and ties each to its work. Export and import
 * open a waiting dialog and give it a function that starts a coroutine on the custom content
 * service; removal goes to ResetSection and runs detached. The handlers copy what they need from
 * the setup, because build has returned by the time of a click, and they are disconnected when the
 * owner is destroyed.
 */
#include "custom_content/view/collection_transfer_buttons.h"

#include "common/view/dialogs/waiting_dialog.h"
#include "common/view/icons/iconz.h"
#include "custom_content/data/custom_content_import_exception.h"
#include "custom_content/view/reset_section.h"
#include "platform/async.h"
#include "platform/lazy_service.h"
#include "platform/state/state_scope.h"

#include <QHBoxLayout>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

QToolButton* collectionTransferIconButton(const IconData& icon,
                                          const CollectionTransferButtons::Action& action) {
    auto* button = new QToolButton;
    button->setObjectName(action.objectName);
    button->setIcon(Iconz::icon(icon));
    button->setToolTip(action.tooltip);
    button->setAutoRaise(true);
    return button;
}

// Free coroutines: their parameters live in the frame, while the dialog that started them
// may go away (a click beside it) before they end.
QCoro::Task<bool> collectionTransferExport(LazyService<CustomContentService> services,
                                           QCoro::Task<bool> (CustomContentService::*exporter)()) {
    auto service = services.get();
    auto exporting = ((*service).*exporter)();
    co_return co_await std::move(exporting);
}

// The callback runs after a full success and after a partial one; any other exception passes
// through without it.
QCoro::Task<bool> collectionTransferImport(LazyService<CustomContentService> services,
                                           QCoro::Task<void> (CustomContentService::*importer)(),
                                           std::function<void()> after) {
    auto service = services.get();
    auto importing = ((*service).*importer)();
    try {
        co_await std::move(importing);
    } catch (const CustomContentImportException&) {
        // It failed for some items and took the others: what shows them loads again.
        if (after) after();
        // Thrown on after the reload, so that whoever awaits the import still learns which failure
        // it was.
        throw;
    }
    if (after) after();
    co_return true;
}

}  // namespace

CollectionTransferButtons CollectionTransferButtons::build(QWidget* owner, StateScope& scope,
                                                           Setup setup) {
    const auto service = LazyService<CustomContentService>::in(scope.services());
    CollectionTransferButtons out;
    // Created without a parent: the caller has to place it. The buttons become its children when
    // they are added to the layout.
    out.row = new QWidget;
    auto* line = new QHBoxLayout(out.row);
    line->setContentsMargins(0, 0, 0, 0);
    out.exportButton = collectionTransferIconButton(Iconz::exportIcon(), setup.exportAction);
    out.importButton = collectionTransferIconButton(Iconz::importIcon(), setup.importAction);
    out.removeButton = collectionTransferIconButton(Iconz::remove(), setup.removeAction);
    line->addWidget(out.exportButton);
    line->addWidget(out.importButton);
    line->addWidget(out.removeButton);

    QObject::connect(
        out.exportButton, &QToolButton::clicked, owner,
        [owner, service, title = setup.exportAction.waitingTitle, exporter = setup.exporter] {
            WaitingDialog::open(owner, title, [service, exporter] {
                return collectionTransferExport(service, exporter);
            });
        });
    QObject::connect(out.importButton, &QToolButton::clicked, owner,
                     [owner, service, title = setup.importAction.waitingTitle,
                      importer = setup.importer, after = setup.afterImport] {
                         WaitingDialog::open(owner, title, [service, importer, after] {
                             return collectionTransferImport(service, importer, after);
                         });
                     });
    // The scope is captured by address, unlike the other values, so it must live at least as long
    // as the owner. The button's object name doubles as the log tag.
    QObject::connect(
        out.removeButton, &QToolButton::clicked, owner,
        [owner, scope = &scope, kind = setup.removeKind, tag = setup.removeAction.objectName] {
            detachLogged(ResetSection::confirmRemoveAll(owner, *scope, kind), tag);
        });
    return out;
}
