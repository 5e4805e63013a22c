/*
 * Starts a play-anywhere request on the manager of the given scope, or of the root scope when that
 * is null, without awaiting it.
 */
#include "app/play_anywhere/scope_play_anywhere_port.h"

#include "app/play_anywhere/play_anywhere_manager.h"
#include "platform/async.h"
#include "platform/state/state_scope.h"

using namespace Qt::StringLiterals;

void ScopePlayAnywherePort::play(AudioPageType audioPageType, const QString& pageId) {
    StateScope& scope = scope_ ? *scope_ : StateScope::root();
    detachLogged(scope.read(playAnywhereManagerProvider).play({audioPageType, pageId}),
                 u"PlayAnywherePort"_s);
}
