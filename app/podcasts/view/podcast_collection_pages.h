#pragma once

class ShellPages;

// Plugs the podcast collection into the shell: the page under "podcasts", one side-panel entry
// per subscribed podcast (its name with the new-episodes badge, its artist and its picture),
// and the recent-downloads button in the side panel's header.
class PodcastCollectionPages {
public:
    static void registerWith(ShellPages& pages);
};
