/*
 * Asks for a playlist name and creates a playlist of that name holding the given titles. The add
 * button and the Enter key both start the coroutine add(), which waits for the playlist manager
 * and then either shows the error in place or emits done and shows a snack bar. The flag adding_
 * ties the two together: it blocks a second start and keeps the button disabled while one runs.
 */
#include "local_audio/view/add_to_playlist_new_view.h"

#include "common/view/theme/color_x.h"
#include "common/view/theme/theme_controller.h"
#include "extensions/object_x.h"
#include "l10n/app_localizations.h"
#include "local_audio/manager/playlist_ids_manager.h"
#include "local_audio/view/added_to_playlist_snack_bar.h"
#include "platform/async.h"
#include "platform/state/state_scope.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

AddToPlaylistNewView::AddToPlaylistNewView(StateScope& scope, QList<Audio> audios, QWidget* parent)
    : QWidget(parent), scope_(scope), audios_(std::move(audios)) {
    setObjectName(u"addToPlaylistNewView"_s);
    const auto& l10n = AppLocalizations::of();
    auto* column = new QVBoxLayout(this);
    name_ = new QLineEdit(this);
    name_->setObjectName(u"newPlaylistName"_s);
    column->addWidget(name_);
    // Focus given to this view, as the navigator does after pushing it, lands in the name field.
    setFocusProxy(name_);
    error_ = new QLabel(this);
    error_->setObjectName(u"newPlaylistError"_s);
    error_->setTextFormat(Qt::PlainText);
    error_->setWordWrap(true);
    error_->setStyleSheet(
        u"color: %1;"_s.arg(ColorX::css(ThemeController::current().colorScheme.error)));
    error_->hide();
    column->addWidget(error_);
    column->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    cancel_ = new QPushButton(l10n.cancel(), this);
    cancel_->setProperty("variant", u"outlined"_s);
    buttons->addWidget(cancel_);
    add_ = new QPushButton(l10n.add(), this);
    add_->setProperty("variant", u"filled"_s);
    // A blank name names no playlist.
    add_->setEnabled(false);
    buttons->addWidget(add_);
    column->addLayout(buttons);

    connect(name_, &QLineEdit::textChanged, this, [this](const QString& text) {
        // Typing during a running creation must not enable the button again, hence the flag.
        add_->setEnabled(!adding_ && !text.trimmed().isEmpty());
        error_->hide();
    });
    connect(name_, &QLineEdit::returnPressed, this, [this] {
        // Enter follows the button's state, so a blank name or a running creation ignores it.
        if (add_->isEnabled()) detachLogged(add(), u"AddToPlaylistDialog"_s);
    });
    connect(cancel_, &QPushButton::clicked, this, &AddToPlaylistNewView::done);
    connect(add_, &QPushButton::clicked, this,
            [this] { detachLogged(add(), u"AddToPlaylistDialog"_s); });
}

QString AddToPlaylistNewView::errorText() const {
    // Asks whether the label itself was hidden, so the text is also returned while the window is
    // not on screen.
    return error_->isHidden() ? QString() : error_->text();
}

QCoro::Task<void> AddToPlaylistNewView::add() {
    const QString name = name_->text();
    if (adding_ || name.trimmed().isEmpty()) co_return;
    // The view may be deleted while the coroutine is suspended; this pointer then turns null.
    QPointer<AddToPlaylistNewView> self(this);
    // The toast outlives this view: it goes to the window.
    QPointer<QWidget> context(window());
    adding_ = true;
    add_->setEnabled(false);
    PlaylistChange change;
    // The name is passed on as typed: trimming serves only to detect a blank one.
    change.id = name;
    change.audios = audios_;
    change.action = PlaylistAction::create;
    PlaylistIDsManager& playlists = scope_.read(playlistIDsManagerProvider);
    std::optional<QString> refusal;
    try {
        auto creating = playlists.createOrChangePlaylist(std::move(change));
        co_await std::move(creating);
        // A failure can arrive in two ways, as an error in the manager's state or as an exception.
        // Both end up in the same message.
        if (playlists.state().hasError())
            refusal = ObjectX::localizedErrorMessage(playlists.state().error());
    } catch (...) {
        refusal = ObjectX::localizedErrorMessage(std::current_exception());
    }
    // Must come before any use of a member, since the view may be gone after the wait.
    if (!self) co_return;
    adding_ = false;
    if (refusal) {
        error_->setText(*refusal);
        error_->show();
        // The text may have been changed during the wait, so the button follows the current name.
        add_->setEnabled(!name_->text().trimmed().isEmpty());
        co_return;
    }
    // The navigator removes this view on the signal but deletes it later, so the scope can still
    // be used on the next line.
    Q_EMIT done();
    showAddedToPlaylistSnackBar(scope_, context, name);
}
