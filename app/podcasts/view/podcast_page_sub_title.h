#pragma once

#include "platform/state/watch.h"
#include "podcasts/manager/podcast_short_info_manager.h"

#include <QLabel>

class StateScope;

// The artist of a podcast, or an empty text (the side panel's entry).
class PodcastPageSubTitle : public QLabel {
    Q_OBJECT
public:
    PodcastPageSubTitle(StateScope& scope, QString feedUrl, QWidget* parent = nullptr);

private:
    Watch<PodcastShortInfoManager> info_;
};
