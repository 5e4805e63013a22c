#pragma once

#include "platform/state/watch.h"
#include "podcasts/manager/podcast_short_info_manager.h"

#include <QWidget>

class ServiceRegistry;
class StateScope;

// The side panel's picture of a subscribed podcast: its image at 38 by 38, decoded at 76 by
// 76, with corners of radius 5 and the podcast glyph while it loads or fails; the shared
// fall-back box without an image address.
class PodcastPageSideBarIcon : public QWidget {
    Q_OBJECT
public:
    static constexpr int side = 38;
    static constexpr int cacheSide = 76;

    PodcastPageSideBarIcon(StateScope& scope, QString feedUrl, QWidget* parent = nullptr);

    // The view shown now (the fall-back box or the network image).
    QWidget* content() const { return content_; }

private:
    void refresh();

    ServiceRegistry& services_;
    Watch<PodcastShortInfoManager> info_;
    std::optional<QString> shownUrl_;
    bool shown_ = false;
    QWidget* content_ = nullptr;
};
