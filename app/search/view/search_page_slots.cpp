#include "search/view/search_page_slots.h"

#include "platform/service_registry.h"

std::shared_ptr<SearchPageSlots> SearchPageSlots::find() {
    auto& registry = ServiceRegistry::instance();
    if (!registry.isRegistered<SearchPageSlots>()) return nullptr;
    return registry.get<SearchPageSlots>();
}
