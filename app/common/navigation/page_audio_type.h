#pragma once

#include "common/data/audio_type.h"

#include <optional>

class QWidget;

// The source a page shows, so that a search opened from it (Control+F) searches there. A
// content page is named by its content (a playlist's name, an album id, a feed URL), which
// does not say its source: each feature marks the root widget of its pages instead.
class PageAudioType {
public:
    static void mark(QWidget* page, AudioType type);
    // The mark of the page in sight under `root`: the visible marked widget, covered pages
    // being hidden; none when no page in sight is marked.
    static std::optional<AudioType> inSight(const QWidget* root);
    // The source of a fixed page id: the library and liked titles, the radio, and the
    // podcasts for every other page (as when nothing is marked).
    static AudioType ofPageId(const QString& pageId);
};
