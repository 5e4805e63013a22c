/*
 * Listens to the radio manager's connection state for a page and turns each finished attempt into
 * a toast, whose action can start another attempt. That attempt reports through the same listener.
 */
#include "radio/view/radio_connect_mixin.h"

#include "common/view/build_context_x.h"
#include "l10n/app_localizations.h"
#include "platform/async.h"
#include "platform/state/state_scope.h"
#include "radio/manager/radio_manager.h"

#include <QPointer>
#include <QWidget>

#include <optional>

using namespace Qt::StringLiterals;

namespace {
void showRadioConnectToast(QWidget* page, StateScope* scope, const AsyncValue<QString>& state) {
    const auto& l10n = AppLocalizations::of();
    // An error keeps the last host it had, if any.
    const QString* host = state.valueOrNull();
    const QString text = host ? l10n.connectedTo() + u": "_s + *host : l10n.noRadioServerFound();
    std::optional<ToastAction> action;
    // A host without an error gets no action. An error offers the retry even when an earlier host
    // is still named in the text.
    if (!host || state.hasError()) {
        // The toast's action may run after the page is gone; the scope is used only once the page
        // is known to exist.
        QPointer<QWidget> context(page);
        auto retry = [context, scope] {
            if (!context) return;
            detachLogged(scope->read(radioManagerProvider).reconnect(), u"RadioConnectMixin"_s);
        };
        action = ToastAction{l10n.tryReconnect(), std::move(retry)};
    }
    BuildContextX::toast(page, text, std::move(action));
}
}  // namespace

void RadioConnectMixin::registerRadioConnectHandler(QWidget* page, StateScope& scope) {
    using State = AsyncValue<QString>;
    QPointer<QWidget> context(page);
    StateScope* scopeOfPage = &scope;
    scope.listen(radioManagerProvider, page,
                 [context, scopeOfPage](const State*, const State& next) {
                     // Loading states are passed over, so an attempt is reported by its outcome
                     // and not by its start.
                     if (context && !next.isLoading())
                         showRadioConnectToast(context, scopeOfPage, next);
                 });
}
