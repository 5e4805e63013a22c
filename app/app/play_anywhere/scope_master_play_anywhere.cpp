/*
 * Lets the side panel start play-anywhere requests and read their progress through the manager of
 * one scope. The public methods reach the manager through scope(), whose first call also ties the
 * manager's changed signal to this object's own.
 */
#include "app/play_anywhere/scope_master_play_anywhere.h"

#include "app/play_anywhere/play_anywhere_manager.h"
#include "platform/async.h"
#include "platform/state/state_scope.h"

using namespace Qt::StringLiterals;

ScopeMasterPlayAnywhere::ScopeMasterPlayAnywhere(StateScope* scope) : scope_(scope) {}

StateScope& ScopeMasterPlayAnywhere::scope() const {
    StateScope& scope = scope_ ? *scope_ : StateScope::root();
    // The flag is mutable because const getters come through here too. It keeps repeated calls
    // from connecting again, which would emit changed several times per change.
    if (!connected_) {
        // The manager lives as long as the scope, and so does this connection.
        connected_ = true;
        connect(&scope.read(playAnywhereManagerProvider), &ManagerBase::changed, this,
                &MasterPlayAnywhere::changed);
    }
    return scope;
}

void ScopeMasterPlayAnywhere::play(AudioPageType pageType, const QString& pageId) {
    detachLogged(scope().read(playAnywhereManagerProvider).play({pageType, pageId}),
                 u"ScopeMasterPlayAnywhere"_s);
}

bool ScopeMasterPlayAnywhere::isLoading() const {
    return scope().read(playAnywhereManagerProvider).state().isLoading();
}

std::optional<QString> ScopeMasterPlayAnywhere::pendingPageId() const {
    const auto& pending = scope().read(playAnywhereManagerProvider).pendingParam();
    // No value means that no request is pending.
    if (!pending) return std::nullopt;
    return pending->pageId;
}
