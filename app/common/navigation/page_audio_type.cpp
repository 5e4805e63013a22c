/*
 * Stores an audio type as a dynamic property on a page's root widget and finds it again later by
 * searching the widget tree. Marking and lookup share only the property name, so a widget that was
 * never marked is passed over. Fixed page ids take a separate path that reads no widget.
 */
#include "common/navigation/page_audio_type.h"

#include "common/navigation/page_ids.h"

#include <QVariant>
#include <QWidget>

namespace {
constexpr const char* pageAudioTypeProperty = "tavelunePageAudioType";
}

void PageAudioType::mark(QWidget* page, AudioType type) {
    page->setProperty(pageAudioTypeProperty, static_cast<int>(type));
}

std::optional<AudioType> PageAudioType::inSight(const QWidget* root) {
    if (!root) return std::nullopt;
    // The deepest visible mark: a page may show another one inside it.
    std::optional<AudioType> found;
    int foundDepth = -1;
    for (const QWidget* widget : root->findChildren<QWidget*>()) {
        const QVariant mark = widget->property(pageAudioTypeProperty);
        if (!mark.isValid() || !widget->isVisible()) continue;
        int depth = 0;
        for (const QWidget* up = widget; up && up != root; up = up->parentWidget()) ++depth;
        // Strictly greater, so of two visible marks at equal depth the one listed first stays. A
        // direct child has depth 1, and root's own mark is not considered.
        if (depth > foundDepth) {
            foundDepth = depth;
            found = static_cast<AudioType>(mark.toInt());
        }
    }
    return found;
}

AudioType PageAudioType::ofPageId(const QString& pageId) {
    if (pageId == PageIds::localAudio || pageId == PageIds::likedAudios) return AudioType::local;
    if (pageId == PageIds::radio) return AudioType::radio;
    return AudioType::podcast;
}
