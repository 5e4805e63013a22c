/*
 * Clears the shared open flag before telling the node, so a link is counted off only once.
 */
#include "platform/state/keep_alive_link.h"

#include "platform/state/state_node.h"

void KeepAliveLink::close() {
    if (!state_ || !state_->open) return;
    state_->open = false;
    state_->node->linkClosed();
}
