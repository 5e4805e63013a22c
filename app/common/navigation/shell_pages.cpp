#include "common/navigation/shell_pages.h"

#include "platform/service_registry.h"

ShellPages& ShellPages::current() {
    return *ServiceRegistry::instance().get<ShellPages>();
}

ShellPages* ShellPages::find() {
    auto& registry = ServiceRegistry::instance();
    return registry.isRegistered<ShellPages>() ? registry.get<ShellPages>().get() : nullptr;
}

QWidget* ShellPages::createPage(const QString& pageId) const {
    const auto it = pages_.constFind(pageId);
    return it != pages_.constEnd() && *it ? (*it)() : nullptr;
}
