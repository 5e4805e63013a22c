/*
 * Builds the row of actions for one playlist: edit, clear, play, add and delete. Clear and delete
 * each fill a PlaylistChange and send it through applyPlaylistChange() to the playlist manager,
 * without waiting for the outcome. Add toggles a watched flag kept per playlist, edit opens a
 * dialog, and delete asks for confirmation before deletePlaylist() runs.
 */
#include "local_audio/view/playlist_control_panel.h"

#include "common/data/preference_keys.h"
#include "common/navigation/page_ids.h"
#include "common/navigation/routing_manager.h"
#include "common/view/cards/avatar_play_button.h"
#include "common/view/dialogs/confirmation_dialog.h"
#include "common/view/icons/iconz.h"
#include "l10n/app_localizations.h"
#include "local_audio/manager/playlist_ids_manager.h"
#include "local_audio/view/edit_playlist_dialog.h"
#include "platform/async.h"
#include "platform/state/state_scope.h"
#include "settings/manager/settings_manager.h"

#include <QHBoxLayout>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

const QString kControlPanelTag = u"PlaylistControlPanel"_s;

QToolButton* playlistPanelButton(const IconData& icon, const QString& toolTip, const QString& name,
                                 QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setIcon(Iconz::icon(icon));
    button->setToolTip(toolTip);
    return button;
}

void applyPlaylistChange(StateScope& scope, PlaylistChange change) {
    // The task runs detached: the click handler returns at once, and a failure is logged under the
    // panel's tag instead of reaching the caller.
    detachLogged(scope.read(playlistIDsManagerProvider).createOrChangePlaylist(std::move(change)),
                 kControlPanelTag);
}

}  // namespace

PlaylistControlPanel::PlaylistControlPanel(StateScope& scope, QString playlist, QList<Audio> audios,
                                           QWidget* parent)
    : QWidget(parent), scope_(scope), playlist_(std::move(playlist)), audios_(std::move(audios)) {
    setObjectName(u"playlistControlPanel"_s);
    const auto& l10n = AppLocalizations::of();
    auto* row = new QHBoxLayout(this);
    row->setSpacing(5);
    // This stretch and the one after the last button share the spare width, which keeps the
    // buttons in the middle.
    row->addStretch();

    edit_ = playlistPanelButton(Iconz::pen(), l10n.editPlaylist(), u"editPlaylistButton"_s, this);
    connect(edit_, &QToolButton::clicked, this,
            [this] { EditPlaylistDialog::open(scope_, this, audios_, playlist_, playlist_); });
    row->addWidget(edit_);

    clear_ = playlistPanelButton(Iconz::clearAll(), l10n.clearPlaylist(), u"clearPlaylistButton"_s,
                                 this);
    connect(clear_, &QToolButton::clicked, this, [this] {
        PlaylistChange change;
        change.id = playlist_;
        // The list is set but empty, so replaceWith exchanges the titles for none; the delete
        // further down uses its own action and leaves the titles unset.
        change.audios = QList<Audio>{};
        change.action = PlaylistAction::replaceWith;
        applyPlaylistChange(scope_, std::move(change));
    });
    row->addWidget(clear_);

    row->addWidget(
        new AvatarPlayButton(scope_, playlist_, AudioPageType::playlist, {}, nullptr, this));

    add_ = playlistPanelButton(Iconz::plus(), l10n.add(), u"addTitlesButton"_s, this);
    add_->setCheckable(true);
    // The flag can also change from outside this button, and the check mark then follows.
    // setChecked() doesn't emit clicked, so this can't start another toggle.
    showAdd_ = scope.watch(showPlaylistAddAudiosManagerProvider(playlist_),
                           [this] { add_->setChecked(showAdd_.state()); });
    // Gives the button the state the flag already has when the panel is built.
    add_->setChecked(showAdd_.state());
    connect(add_, &QToolButton::clicked, this, [this] {
        showAdd_->toggle();
        // The click has flipped the check mark by itself; reading the flag again makes sure that
        // both agree after the toggle.
        add_->setChecked(showAdd_.state());
    });
    row->addWidget(add_);

    delete_ = playlistPanelButton(Iconz::remove(), l10n.deletePlaylist(), u"deletePlaylistButton"_s,
                                  this);
    connect(delete_, &QToolButton::clicked, this, [this] {
        ConfirmationDialogOptions<bool> options;
        // A copy of the name, so that the question asked and the playlist deleted stay the same
        // while the dialog is open.
        const QString playlist = playlist_;
        options.title = AppLocalizations::of().deletePlaylist();
        // Names what goes: the dialog may stand over another playlist's page.
        options.content = AppLocalizations::of().deletePlaylistConfirm(playlist);
        options.modalLevel = ModalLevel::error;
        options.headerIconData = Iconz::remove();
        // Captures the scope and the name but not the panel, so confirming doesn't depend on the
        // panel still existing. The scope has to outlive the dialog.
        options.onConfirm = [scope = &scope_, playlist] { deletePlaylist(*scope, playlist); };
        ConfirmationDialog<bool>::open(this, std::move(options));
    });
    row->addWidget(delete_);
    row->addStretch();
}

// Works from its two arguments alone, which lets the dialog's callback run it without a panel.
void PlaylistControlPanel::deletePlaylist(StateScope& scope, const QString& playlist) {
    PlaylistChange change;
    change.id = playlist;
    change.action = PlaylistAction::delete_;
    // Neither this change nor the settings write after it is awaited, so the navigation at the end
    // doesn't wait for them to finish and also happens if one of them fails later.
    applyPlaylistChange(scope, std::move(change));
    detachLogged(scope.read(settingsIntManagerProvider(PreferenceKeys::localAudioIndex)).set(4),
                 kControlPanelTag);
    // Back to the library's first route: a playlist page opened as a detail route closes.
    scope.read(routingManagerProvider).push(PageIds::localAudio);
}
