/*
 * Looks the navigation up in the ServiceRegistry on every call, giving null while none is
 * registered.
 */
#include "common/view/frame/page_navigation.h"

#include "platform/service_registry.h"

PageNavigation* PageNavigation::instance() {
    auto& registry = ServiceRegistry::instance();
    if (!registry.isRegistered<PageNavigation>()) return nullptr;
    return registry.get<PageNavigation>().get();
}
