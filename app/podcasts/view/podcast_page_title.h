#pragma once

#include "platform/state/watch.h"
#include "podcasts/manager/podcast_short_info_manager.h"
#include "podcasts/manager/podcast_updated_feeds_manager.h"

#include <QString>
#include <QWidget>

class ElidedLabel;
class StateScope;

// The name of a podcast, HTML references decoded, "Podcast" while unknown; with a dot in the
// primary colour at its end while the feed carries an update mark. The podcast page's bar
// and the side panel's entry show it.
class PodcastPageTitle : public QWidget {
    Q_OBJECT
public:
    static constexpr int badgeSpace = 10;

    PodcastPageTitle(StateScope& scope, QString feedUrl, QWidget* parent = nullptr);

    QString text() const;
    bool showsBadge() const { return badge_; }
    // The title for a stored name (none when not stored).
    static QString titleFor(const std::optional<PodcastShortInfo>& info);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    QString feedUrl_;
    Watch<PodcastShortInfoManager> info_;
    Watch<PodcastUpdatedFeedsManager> marks_;
    ElidedLabel* label_;
    bool badge_ = false;
};
