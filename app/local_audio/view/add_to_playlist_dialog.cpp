/*
 * Builds the frame around the add-to-playlist views: a themed panel with a title, a close button
 * and a navigator of fixed size that does the actual work. open() creates the dialog and passes it
 * to the modal overlay, while the close button pops it again.
 */
#include "local_audio/view/add_to_playlist_dialog.h"

#include "common/view/build_context_x.h"
#include "common/view/dialogs/modal_overlay.h"
#include "common/view/icons/iconz.h"
#include "common/view/theme/color_x.h"
#include "common/view/theme/theme_controller.h"
#include "l10n/app_localizations.h"
#include "local_audio/view/add_to_playlist_navigator.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

AddToPlaylistDialog::AddToPlaylistDialog(StateScope& scope, QList<Audio> audios, QWidget* parent)
    : QFrame(parent), audios_(std::move(audios)) {
    setObjectName(u"addToPlaylistDialog"_s);
    const ThemeData& theme = ThemeController::current();
    // The selector names this one object, so the background and rounded corners do not spread to
    // the child widgets.
    setStyleSheet(u"QFrame#addToPlaylistDialog { background: %1; border-radius: 12px; }"_s.arg(
        ColorX::css(theme.colorScheme.surface)));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 8, 12, 12);

    auto* bar = new QHBoxLayout;
    auto* title = new QLabel(AppLocalizations::of().addToPlaylist(), this);
    title->setTextFormat(Qt::PlainText);
    title->setObjectName(u"addToPlaylistTitle"_s);
    bar->addWidget(title, 1);
    auto* close = new QToolButton(this);
    close->setObjectName(u"addToPlaylistClose"_s);
    close->setAutoRaise(true);
    close->setIcon(Iconz::icon(Iconz::close()));
    connect(close, &QToolButton::clicked, this, [this] { BuildContextX::pop(this); });
    bar->addWidget(close);
    column->addLayout(bar);

    // Takes the member, since the constructor's parameter has already been moved from.
    navigator_ = new AddToPlaylistNavigator(scope, audios_, this);
    navigator_->setFixedSize(contentWidth, contentHeight);
    column->addWidget(navigator_);
}

AddToPlaylistDialog* AddToPlaylistDialog::open(StateScope& scope, QList<Audio> audios,
                                               QWidget* context) {
    // Created without a parent; the overlay places it over the window that belongs to the context.
    auto* dialog = new AddToPlaylistDialog(scope, std::move(audios));
    ModalOverlay::open(context, dialog, true);
    return dialog;
}
