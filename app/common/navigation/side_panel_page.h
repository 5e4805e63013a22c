#pragma once

#include "common/data/audio_page_type.h"

#include <QString>

#include <functional>
#include <optional>

class QWidget;

// A fixed entry of the side panel, registered whole by the feature whose page it shows
// (`<Feature>Pages::registerWith(ShellPages&)`). Its id is also the saved selection, so it
// never changes once released.
struct SidePanelPage {
    // Where the panel draws the entry: in the list, in the list between two dividers, or
    // below the list.
    enum class Placement { list, framed, bottom };

    QString id;
    // The entry's place among the fixed ones, from the top.
    int order = 0;
    Placement placement = Placement::list;
    // Read each time the entry is drawn, so that they follow the locale.
    std::function<QString()> title;
    // Empty: no subtitle.
    std::function<QString()> subtitle;
    std::function<QWidget*(bool selected)> icon;
    // Empty: a placeholder with the title.
    std::function<QWidget*()> page;
    // The kind of list the page plays; none for a page without a play button.
    std::optional<AudioPageType> pageType;
};
