#pragma once

#include "podcasts/manager/podcast_short_info_manager.h"
#include "podcasts/manager/podcast_updated_feeds_manager.h"
#include "platform/state/watch.h"

#include <QImage>
#include <QLabel>
#include <QWidget>

// The views of a subscribed podcast's side-panel entry.
class PodcastSideBarEntry {
public:
    static QWidget* title(const QString& feedUrl);
    static QWidget* subtitle(const QString& feedUrl);
    static QWidget* icon(const QString& feedUrl);
};

// The podcast's name (character references decoded, else "Podcast"), with a dot in the
// primary colour at its end while the podcast carries an update mark.
class PodcastSideBarTitle : public QWidget {
    Q_OBJECT
public:
    explicit PodcastSideBarTitle(QString feedUrl, QWidget* parent = nullptr);
    bool hasBadge() const { return badge_; }
    QString text() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    QString feedUrl_;
    QLabel* label_;
    bool badge_ = false;
    Watch<PodcastShortInfoManager> info_;
    Watch<PodcastUpdatedFeedsManager> marks_;
};

// The podcast's artist, or nothing.
class PodcastSideBarSubtitle : public QLabel {
    Q_OBJECT
public:
    explicit PodcastSideBarSubtitle(const QString& feedUrl, QWidget* parent = nullptr);

private:
    void refresh();
    Watch<PodcastShortInfoManager> info_;
};

// The podcast's picture, 38 by 38 with rounded corners, decoded at 76 by 76; the side panel's
// fall-back box with the podcast glyph without one.
class PodcastSideBarPicture : public QWidget {
    Q_OBJECT
public:
    static constexpr int side = 38;
    explicit PodcastSideBarPicture(QString feedUrl, QWidget* parent = nullptr);
    bool showsImage() const { return !image_.isNull(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    QString feedUrl_;
    QString loadedUrl_;
    QImage image_;
    QWidget* fallBack_;
    Watch<PodcastShortInfoManager> info_;
};
