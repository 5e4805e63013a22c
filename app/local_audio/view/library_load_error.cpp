/*
 * Turns the exception of a failed library load into a page: the constructor picks sentences and
 * perhaps a button by the exception's type. For an unreadable database the button runs setAside(),
 * which moves the file away in a coroutine and then invalidates the library's manager so that it
 * loads again. That coroutine may outlive the widget, so it reaches the widget through a guarded
 * pointer and the scope through a plain one, and the scope must live longer than the move.
 */
#include "local_audio/view/library_load_error.h"

#include "common/persistence/database.h"
#include "common/view/build_context_x.h"
#include "common/view/controls/error_body.h"
#include "l10n/app_localizations.h"
#include "local_audio/data/music_folder_exception.h"
#include "local_audio/manager/local_audio_manager.h"
#include "local_audio/view/library_navigation.h"
#include "platform/async.h"
#include "platform/service_registry.h"
#include "platform/state/state_scope.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

QLabel* paragraph(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

}  // namespace

LibraryLoadError::LibraryLoadError(StateScope& scope, const std::exception_ptr& error,
                                   QWidget* parent)
    : QWidget(parent), scope_(scope) {
    setObjectName(u"libraryLoadError"_s);
    const auto& l10n = AppLocalizations::of();
    auto* column = new QVBoxLayout(this);
    column->setSpacing(20);
    column->addStretch();
    auto add = [&](const QString& text) {
        column->addWidget(paragraph(text, this));
        text_ += text_.isEmpty() ? text : u'\n' + text;
    };
    // Rethrowing is the way to learn the type behind an exception_ptr. The pointer must not be
    // null, since rethrowing a null one is undefined.
    try {
        std::rethrow_exception(error);
    } catch (const UnreadableDatabaseException& e) {
        setObjectName(u"unreadableDatabase"_s);
        add(l10n.libraryDatabaseUnreadable());
        add(l10n.libraryDatabaseUnreadableDetails(e.path(), e.message()));
        button_ = new QPushButton(l10n.setAsideLibraryDatabase(), this);
        button_->setObjectName(u"setAsideDatabaseButton"_s);
        connect(button_, &QPushButton::clicked, this, &LibraryLoadError::setAside);
    } catch (const MusicFolderException& e) {
        setObjectName(u"musicFolderError"_s);
        add(e.localizedMessage(l10n));
        button_ = new QPushButton(l10n.chooseMusicFolder(), this);
        button_->setObjectName(u"settingsButton"_s);
        connect(button_, &QPushButton::clicked, this,
                [this] { LibraryNavigation::openPage(scope_, u"settings"_s); });
    } catch (...) {
        // The error body shows its own message, so text_ is copied from it instead of being built
        // by add(), and button_ stays null.
        auto* body = new ErrorBody(scope_.services(), error, {}, {}, false, this);
        text_ = body->messageText();
        column->addWidget(body);
    }
    if (button_) column->addWidget(button_, 0, Qt::AlignCenter);
    column->addStretch();
}

void LibraryLoadError::setAside() {
    // Disabled while the move runs, so that a second click can't start another; only a failure
    // enables it again.
    button_->setEnabled(false);
    QPointer<LibraryLoadError> self(this);
    detachLogged(
        [](StateScope* scope, QPointer<LibraryLoadError> self) -> QCoro::Task<void> {
            auto database = scope->services().get<Database>();
            QString aside;
            QString failure;
            try {
                auto moving = database->setAside();
                aside = co_await std::move(moving);
            } catch (const std::exception& e) {
                failure = QString::fromUtf8(e.what());
            }
            const auto& l10n = AppLocalizations::of();
            if (!failure.isEmpty()) {
                // With the page gone there is nowhere to show the failure and no button to
                // restore.
                if (!self) co_return;
                BuildContextX::toast(self, l10n.libraryDatabaseSetAsideFailed(failure));
                self->button_->setEnabled(true);
                co_return;
            }
            // The toast goes to the window: the page body is rebuilt by the new load.
            if (self) BuildContextX::toast(self->window(), l10n.libraryDatabaseSetAside(aside));
            // Done even when the widget is gone, because the file has been moved and the library
            // has to be loaded anew.
            scope->invalidate(localAudioManagerProvider);
        }(&scope_, self),
        u"LibraryLoadError"_s);
}
