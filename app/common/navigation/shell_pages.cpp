/*
 * Gives access to the registered shell pages and keeps the fixed entries sorted by order, with one
 * entry per id.
 */
#include "common/navigation/shell_pages.h"

#include "platform/service_registry.h"

#include <algorithm>

ShellPages& ShellPages::in(ServiceRegistry& services) {
    return *services.get<ShellPages>();
}

ShellPages* ShellPages::find(ServiceRegistry& services) {
    return services.find<ShellPages>().get();
}

void ShellPages::addFixedPage(SidePanelPage page) {
    fixed_.removeIf([&](const SidePanelPage& p) { return p.id == page.id; });
    // Searched after the removal, which would invalidate the iterator. Ties keep the order of
    // registration: a new 2 added to 1, 2, 3 lands between 2 and 3.
    const auto at =
        std::upper_bound(fixed_.begin(), fixed_.end(), page.order,
                         [](int order, const SidePanelPage& p) { return order < p.order; });
    fixed_.insert(at, std::move(page));
}

// The pointer reaches into the list, so it must not be kept across a call to addFixedPage.
const SidePanelPage* ShellPages::fixedPage(const QString& pageId) const {
    for (const SidePanelPage& p : fixed_)
        if (p.id == pageId) return &p;
    return nullptr;
}
