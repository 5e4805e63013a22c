/*
 * Builds a row of export, import and remove buttons and wires their clicks. The caller's Setup
 * supplies the texts, the CustomContentService member functions to run and the kind to remove, so
 * nothing here is tied to one collection. Export and import each open a waiting dialog with a
 * callable that starts one of the coroutines here, while removal goes through ResetSection. The
 * service is looked up after the click, not while the row is built.
 */
#include "app/settings_sections/collection_transfer_buttons.h"

#include "common/view/dialogs/waiting_dialog.h"
#include "common/view/icons/iconz.h"
#include "custom_content/view/reset_section.h"
#include "platform/async.h"
#include "platform/service_registry.h"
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
QCoro::Task<bool> collectionTransferExport(QCoro::Task<bool> (CustomContentService::*exporter)()) {
    auto service = ServiceRegistry::instance().get<CustomContentService>();
    auto exporting = ((*service).*exporter)();
    co_return co_await std::move(exporting);
}

// The importer yields no value, so reaching the end counts as success and gives true. The after
// hook may be empty; it runs only once the import has finished, and an exception from the import
// skips it.
QCoro::Task<bool> collectionTransferImport(QCoro::Task<void> (CustomContentService::*importer)(),
                                           std::function<void()> after) {
    auto service = ServiceRegistry::instance().get<CustomContentService>();
    auto importing = ((*service).*importer)();
    co_await std::move(importing);
    if (after) after();
    co_return true;
}

}  // namespace

CollectionTransferButtons CollectionTransferButtons::build(QWidget* owner, Setup setup) {
    CollectionTransferButtons out;
    // The row starts without a parent, so the caller has to place it in a widget or delete it.
    // Adding the buttons to its layout makes them its children.
    out.row = new QWidget;
    auto* line = new QHBoxLayout(out.row);
    line->setContentsMargins(0, 0, 0, 0);
    out.exportButton = collectionTransferIconButton(Iconz::exportIcon(), setup.exportAction);
    out.importButton = collectionTransferIconButton(Iconz::importIcon(), setup.importAction);
    out.removeButton = collectionTransferIconButton(Iconz::remove(), setup.removeAction);
    line->addWidget(out.exportButton);
    line->addWidget(out.importButton);
    line->addWidget(out.removeButton);

    // Setup ends with this call, so each handler copies what it needs. With owner as the context
    // object, the connection goes when owner is destroyed, and the handler cannot run with a stale
    // pointer.
    QObject::connect(out.exportButton, &QToolButton::clicked, owner,
                     [owner, title = setup.exportAction.waitingTitle, exporter = setup.exporter] {
                         WaitingDialog::open(owner, title, [exporter] {
                             return collectionTransferExport(exporter);
                         });
                     });
    QObject::connect(out.importButton, &QToolButton::clicked, owner,
                     [owner, title = setup.importAction.waitingTitle, importer = setup.importer,
                      after = setup.afterImport] {
                         WaitingDialog::open(owner, title, [importer, after] {
                             return collectionTransferImport(importer, after);
                         });
                     });
    QObject::connect(
        out.removeButton, &QToolButton::clicked, owner,
        [owner, kind = setup.removeKind, tag = setup.removeAction.objectName] {
            if (StateScope::hasRoot())
                detachLogged(ResetSection::confirmRemoveAll(owner, StateScope::root(), kind), tag);
        });
    return out;
}
