#include "common/navigation/shell_pages.h"

#include "platform/service_registry.h"

ShellPages& ShellPages::in(ServiceRegistry& services) {
    return *services.get<ShellPages>();
}

ShellPages* ShellPages::find(ServiceRegistry& services) {
    return services.find<ShellPages>().get();
}

QWidget* ShellPages::createPage(const QString& pageId) const {
    const auto it = pages_.constFind(pageId);
    return it != pages_.constEnd() && *it ? (*it)() : nullptr;
}
