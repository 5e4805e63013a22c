#pragma once

class ServiceRegistry;
class ShellPages;

// Plugs the features into the floor below them: the shell's pages and side-panel lists, the
// player's slots, the settings sections, play-anywhere, the title lists' environment, the
// routing manager's dependencies and the icon set. Runs once before the first shell is built;
// what is registered already (a test's fake) stays.
class ShellRegistrations {
public:
    static void install(ServiceRegistry& registry);

    // The routing manager saves the selected page in the settings and routes to the shell.
    static void registerRouting(ServiceRegistry& registry);
    // The page headers' view of the shell: whether one frames them, and its sidebar button.
    static void registerPageFrame(ShellPages& pages);
    // The icon set follows the stored "iconSetIndex".
    static void registerIconSetIndex(ServiceRegistry& registry);
};
