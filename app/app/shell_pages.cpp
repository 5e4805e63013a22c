#include "app/shell_pages.h"

#include "app/placeholder_page.h"
#include "platform/service_registry.h"

ShellPages& ShellPages::current() {
    auto& registry = ServiceRegistry::instance();
    if (!registry.isRegistered<ShellPages>()) registry.registerInstance(std::make_shared<ShellPages>());
    return *registry.get<ShellPages>();
}

QWidget* ShellPages::createPage(const QString& pageId, const QString& title) const {
    const auto it = pages_.constFind(pageId);
    if (it != pages_.constEnd() && *it) return (*it)();
    return new PlaceholderPage(title);
}
