#pragma once

#include "common/data/audio.h"
#include "platform/state/watch.h"
#include "podcasts/manager/download_manager.h"
#include "podcasts/manager/podcast_episode_download_manager.h"

#include <QList>
#include <QWidget>

class QVBoxLayout;

// The episodes downloaded during this run, newest first: the title and the artist ("Unknown"
// when missing) and the episode's download button, which removes a finished download. A click
// on a row plays that episode alone under the queue name "Recent Downloads".
class RecentDownloads : public QWidget {
    Q_OBJECT
public:
    static inline const QString queueName = QStringLiteral("Recent Downloads");
    static constexpr int side = 400;

    explicit RecentDownloads(QWidget* parent = nullptr);
    ~RecentDownloads() override;

    // The dialog titled "Recent Downloads" with the list, over the window of `context`.
    static QWidget* open(QWidget* context);

    const QList<Audio>& episodes() const { return shown_; }
    QList<QWidget*> rows() const;
    // What a click on a row and on its download button do.
    void playRow(int row);
    void pressDownload(int row);

private:
    void rebuild();

    Watch<DownloadManager> downloads_;
    QList<Audio> shown_;
    QWidget* content_ = nullptr;
    QVBoxLayout* list_ = nullptr;
};
