/*
 * Finds the page slots in the service registry by their type.
 */
#include "search/view/search_page_slots.h"

#include "platform/service_registry.h"

std::shared_ptr<SearchPageSlots> SearchPageSlots::in(ServiceRegistry& services) {
    return services.find<SearchPageSlots>();
}
