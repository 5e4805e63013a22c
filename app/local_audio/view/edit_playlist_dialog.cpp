/*
 * Builds the content of a playlist's edit dialog and carries out its two actions. The export
 * button starts a detached coroutine that reports by toast and leaves the dialog as it is.
 * Confirming reads the field and hands the old and new name to save(), whose exceptions travel
 * back through the confirm task to the dialog. Both actions can finish after widgets are gone, so
 * widgets are reached through guarded pointers.
 */
#include "local_audio/view/edit_playlist_dialog.h"

#include "common/data/preference_keys.h"
#include "common/navigation/page_ids.h"
#include "common/navigation/routing_manager.h"
#include "common/view/icons/iconz.h"
#include "extensions/object_x.h"
#include "l10n/app_localizations.h"
#include "local_audio/manager/playlist_ids_manager.h"
#include "local_audio/service/playlist_export_port.h"
#include "platform/async.h"
#include "platform/logger.h"
#include "platform/state/state_scope.h"
#include "settings/manager/settings_manager.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QString kEditPlaylistTag = u"EditPlaylistDialog"_s;
// The playlists tab of the library page.
constexpr int kPlaylistsTab = 4;

// The arguments are taken by value because the coroutine outlives the click that started it. A
// null port ends it silently, and so does a result without a value. The context is tested after
// the wait, since the dialog may have been closed meanwhile; a failure is logged even then, and
// only its toast is dropped.
QCoro::Task<void> exportPlaylist(std::shared_ptr<PlaylistExportPort> port, QList<Audio> audios,
                                 QString playlist, QPointer<QWidget> context) {
    if (!port) co_return;
    try {
        auto exporting = port->exportPlaylistToM3u(std::move(audios), std::move(playlist));
        const std::optional<QString> written = co_await std::move(exporting);
        if (written && context)
            BuildContextX::toast(
                context, AppLocalizations::of().exportPlaylistToM3UFile() + u": "_s + *written);
    } catch (...) {
        Logger::e(std::current_exception(), kEditPlaylistTag);
        if (context)
            BuildContextX::toast(context, ObjectX::localizedErrorMessage(std::current_exception()));
    }
}

}  // namespace

EditPlaylistDialog::Dialog::Opened EditPlaylistDialog::open(StateScope& scope, QWidget* context,
                                                            QList<Audio> audios, QString playlist,
                                                            QString initialText) {
    const auto& l10n = AppLocalizations::of();
    // The content belongs to the dialog: the field ends with it.
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* label = new QLabel(l10n.setPlaylistNameAndAddMoreLater(), content);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    column->addWidget(label);
    auto* field = new QLineEdit(initialText, content);
    field->setObjectName(u"playlistNameField"_s);
    column->addWidget(field);
    column->addSpacing(20);
    auto* exportButton =
        new QPushButton(Iconz::icon(Iconz::exportIcon()), l10n.exportPlaylistToM3UFile(), content);
    exportButton->setObjectName(u"exportPlaylistButton"_s);
    exportButton->setProperty("flat", true);
    column->addWidget(exportButton, 0, Qt::AlignLeft);
    QPointer<QWidget> contentGuard(content);
    QObject::connect(exportButton, &QPushButton::clicked, content,
                     [services = &scope.services(), audios, playlist, contentGuard] {
                         // The port is looked up at each click, not when the dialog opens.
                         detachLogged(exportPlaylist(PlaylistExportPort::find(*services), audios,
                                                     playlist, contentGuard),
                                      kEditPlaylistTag);
                     });

    ConfirmationDialogOptions<bool> options;
    options.contentWidget = content;
    options.modalLevel = ModalLevel::info;
    options.confirmLabel = l10n.save();
    options.cancelLabel = l10n.cancel();
    QPointer<QLineEdit> fieldGuard(field);
    // This lambda is no coroutine itself: it copies its captures into the by-value parameters of
    // save() before anything suspends. If the field is gone, the old name stands in for the new
    // one, which save() treats as nothing to do.
    options.onConfirmAsync = [scope = &scope, playlist, fieldGuard]() -> QCoro::Task<bool> {
        const QString newName = fieldGuard ? fieldGuard->text() : playlist;
        return save(*scope, playlist, newName);
    };
    auto opened = Dialog::open(context, std::move(options));
    // Focus is set from the event loop, after open() has returned. The guard covers a dialog
    // closed before that.
    QTimer::singleShot(0, field, [fieldGuard] {
        if (fieldGuard) fieldGuard->setFocus();
    });
    return opened;
}

// Null when the dialog has no view or the view holds no such field.
QLineEdit* EditPlaylistDialog::nameField(const Dialog::Opened& opened) {
    if (!opened.view) return nullptr;
    return opened.view->findChild<QLineEdit*>(u"playlistNameField"_s);
}

// The steps must keep this order: rename, check the manager's state, choose the tab, then open the
// library. A throw at either of the first two leaves the tab and the page as they were.
QCoro::Task<bool> EditPlaylistDialog::save(StateScope& scope, QString playlist, QString newName) {
    // The comparison is exact, so "Mix" to "Mix " counts as a rename. An unchanged name succeeds
    // without navigating.
    if (newName == playlist) co_return true;
    PlaylistIDsManager& ids = scope.read(playlistIDsManagerProvider);
    PlaylistChange change;
    change.id = playlist;
    change.action = PlaylistAction::updateName;
    change.newName = newName;
    // A refused name is thrown here and shown by the dialog.
    auto renaming = ids.createOrChangePlaylist(std::move(change));
    co_await std::move(renaming);
    // Other failures land in the manager's state.
    if (ids.state().hasError()) std::rethrow_exception(ids.state().error());
    // Awaited before the push, so that the tab index 4 is set by the time the library page opens.
    auto choosingTab =
        scope.read(settingsIntManagerProvider(PreferenceKeys::localAudioIndex)).set(kPlaylistsTab);
    co_await std::move(choosingTab);
    scope.read(routingManagerProvider).push(PageIds::localAudio);
    co_return true;
}
