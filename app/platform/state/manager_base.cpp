/*
 * Routes a manager's calls to the node and scope it is attached to. The node pointer is null
 * before attachment and after disposal, and notifications and failure reports are then dropped.
 * ref() depends on a build having started, not on the node.
 */
#include "platform/state/manager_base.h"

#include "platform/state/ref.h"
#include "platform/state/state_node.h"
#include "platform/state/state_scope.h"

#include <stdexcept>

ManagerBase::ManagerBase() = default;

ManagerBase::~ManagerBase() = default;

const ProviderBase* ManagerBase::provider() const {
    return node_ ? &node_->provider : nullptr;
}

Ref& ManagerBase::ref() const {
    if (!ref_) throw std::logic_error("ref() used before the manager's first build");
    return *ref_;
}

void ManagerBase::ensureBuilt() {
    // Skipped during the manager's own build, when such a read could be refused as a
    // self-dependency.
    if (node_ && node_->dirty && !node_->building) node_->scope->readErased(node_->provider);
}

void ManagerBase::notifyChange(const void* previous, const void* next) {
    if (!node_) return;
    node_->dispatch(previous, next);
    // A watcher may have ended the scope's hold on us; the signal still goes out.
    Q_EMIT changed();
}

void ManagerBase::reportFailure(std::exception_ptr error, const QString& trace) {
    if (node_) node_->scope->reportFailure(node_->provider, std::move(error), trace);
}
