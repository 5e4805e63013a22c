#pragma once

class ShellPages;

// Plugs the search page into the shell as the first fixed entry ("searchPageId").
class SearchPages {
public:
    static void registerWith(ShellPages& pages);
};
