#pragma once

class ServiceRegistry;

// What the search gives the shell: the search port other pages prepare searches through, the
// audio type the search command sets, the search page, and the pages its results open.
class SearchShellSeams {
public:
    // Registers each seam not registered yet.
    static void install(ServiceRegistry& registry);
};
