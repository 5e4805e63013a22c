/*
 * Builds a small framed dialog with a title bar above a fixed-size box that holds the playlist
 * section in its dialog form. Callers go through the static open function, which creates the
 * frame, hands it to the modal overlay and then puts the cursor in the name field. The close
 * button here and the section itself both end the dialog by popping it from the overlay.
 */
#include "custom_content/view/create_playlist_dialog.h"

#include "common/view/build_context_x.h"
#include "common/view/dialogs/modal_overlay.h"
#include "common/view/icons/iconz.h"
#include "common/view/theme/color_x.h"
#include "common/view/theme/theme_controller.h"
#include "custom_content/view/custom_playlists_section.h"
#include "l10n/app_localizations.h"
#include "platform/state/state_scope.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

CreatePlaylistDialog::CreatePlaylistDialog(StateScope& scope, QWidget* parent) : QFrame(parent) {
    setObjectName(u"createPlaylistDialog"_s);
    const ThemeData& theme = ThemeController::current();
    // The selector names this object, so the background and rounded corners don't spread to child
    // frames such as the labels. It must match the object name set above.
    setStyleSheet(u"QFrame#createPlaylistDialog { background: %1; border-radius: 12px; }"_s.arg(
        ColorX::css(theme.colorScheme.surface)));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 8, 12, 12);

    auto* bar = new QHBoxLayout;
    auto* title = new QLabel(AppLocalizations::of().createNewPlaylist(), this);
    title->setTextFormat(Qt::PlainText);
    title->setObjectName(u"createPlaylistTitle"_s);
    bar->addWidget(title, 1);
    auto* close = new QToolButton(this);
    close->setObjectName(u"createPlaylistClose"_s);
    close->setAutoRaise(true);
    close->setIcon(Iconz::icon(Iconz::close()));
    connect(close, &QToolButton::clicked, this, [this] { BuildContextX::pop(this); });
    bar->addWidget(close);
    column->addLayout(bar);

    // In its dialog form the section closes this dialog before it opens the new playlist. It
    // keeps its own height at the top of the box, as on the custom content page.
    content_ = new QWidget(this);
    content_->setObjectName(u"createPlaylistContent"_s);
    content_->setFixedSize(contentWidth, contentHeight);
    auto* box = new QVBoxLayout(content_);
    box->setContentsMargins(0, 0, 0, 0);
    section_ = new CustomPlaylistsSection(scope, true, content_);
    box->addWidget(section_);
    // The stretch takes the unused height, so the section isn't pulled to the full 450 pixels.
    box->addStretch(1);
    column->addWidget(content_);
}

CreatePlaylistDialog* CreatePlaylistDialog::open(StateScope& scope, QWidget* context) {
    auto* dialog = new CreatePlaylistDialog(scope);
    ModalOverlay::open(context, dialog, true);
    // Focus comes after the overlay has taken the dialog, as the field has no window to be active
    // in before that.
    dialog->section()->nameField()->setFocus(Qt::OtherFocusReason);
    return dialog;
}
