#pragma once

#include "common/data/audio.h"
#include "platform/state/watch.h"
#include "player/manager/audio_progress_manager.h"
#include "player/manager/current_audio_manager.h"
#include "player/manager/duration_manager.h"
#include "player/manager/play_pause_manager.h"
#include "player/manager/position_manager.h"
#include "podcasts/manager/episodes_manager.h"
#include "podcasts/manager/podcast_episode_download_manager.h"
#include "podcasts/view/podcast_audio_tile.h"
#include "settings/manager/settings_manager.h"

#include <QHash>
#include <QListView>
#include <QSet>
#include <QString>

#include <map>
#include <optional>
#include <utility>

class PodcastAudioTileDelegate;
class PodcastEpisodeListModel;
class QTimer;
class QVariantAnimation;
class StateScope;
class TileImageLoader;

// A lazy list of episode tiles: only the rows in sight are painted, by one delegate. Without
// an explicit list it shows the displayed page of the episode list of the feed whose URL is
// the page id, with a loading row while there are more, and asks for the next page when a
// row within four of the end is painted. With one it shows exactly that list.
//
// Progress, playing and download changes repaint only the rows concerned; a position change
// repaints only the current row's ring. The list watches the download of each row in sight,
// and keeps the watch of a running download when its row scrolls away, so only leaving the
// list cancels it.
class SliverPodcastPageList : public QListView {
    Q_OBJECT
public:
    enum class Area {
        none,
        play,
        image,
        header,
        arrow,
        description,
        download,
        share,
        insert,
        reset,
        markDone
    };

    SliverPodcastPageList(QString pageId, std::optional<QList<Audio>> explicitList, bool showImages,
                          QWidget* parent = nullptr);
    ~SliverPodcastPageList() override;

    void setExplicitList(QList<Audio> episodes);
    const QString& pageId() const { return pageId_; }
    PodcastEpisodeListModel* listModel() const { return model_; }
    int episodeCount() const;
    bool hasLoadingRow() const;

    // The row as the delegate paints it now.
    PodcastAudioTile tileAt(int row) const;
    // Where the parts of a row lie, in viewport coordinates.
    PodcastAudioTile::Areas areasAt(int row) const;
    Area areaAt(int row, const QPoint& viewportPos) const;
    bool isExpanded(int row) const;
    void toggleExpanded(int row);
    // What a click on that area of the row does.
    void press(int row, Area area);
    // The tooltip of a area of a row (empty when none).
    QString tooltipAt(int row, Area area) const;

    // Episode URLs whose download this list watches.
    QStringList watchedDownloads() const;
    // Called by the delegate for each row it paints.
    void rowPainted(int row) const;
    int paintedRows() const { return paintedRows_; }
    void resetPaintedRows() { paintedRows_ = 0; }
    // Rectangles repainted since the last reset (for tests of what a change repaints).
    const QList<QRect>& repainted() const { return repainted_; }
    void resetRepainted() {
        repainted_.clear();
        recordRepaints_ = true;
    }

    QSize sizeHint() const override;

protected:
    QSize viewportSizeHint() const override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void onEpisodesChanged();
    void applyEpisodes(const QList<Audio>& episodes, bool hasMore);
    void onCurrentAudioChanged();
    void onPositionChanged();
    void onProgressChanged();
    void updateRow(int row);
    void updateRect(const QRect& rect);
    void updateVisibleRows();
    std::pair<int, int> visibleRows() const;
    int currentRow() const;
    bool isCurrent(const Audio& episode) const;
    void animateExpansion(const QString& url, bool expanded);
    void scheduleDownloadSync() const;
    void syncDownloadWatches();
    void relayoutRows();
    // The spinner turns only while there is a loading row or a progress change runs.
    void updateSpinner();
    void playAlone(const Audio& episode);
    void openDescription(const Audio& episode);
    void insertIntoQueue(const Audio& episode);

    QString pageId_;
    bool explicit_ = false;
    bool showImages_ = false;
    StateScope* scope_;
    PodcastEpisodeListModel* model_;
    TileImageLoader* images_;
    PodcastAudioTileDelegate* delegate_;
    QTimer* spinner_ = nullptr;
    Watch<EpisodesManager> episodes_;
    Watch<CurrentAudioManager> current_;
    Watch<PlayPauseManager> playing_;
    Watch<PositionManager> position_;
    Watch<DurationManager> duration_;
    Watch<AudioProgressManager> progress_;
    Watch<SettingsBoolManager> verdel_;
    std::optional<Audio> currentAudio_;
    std::map<QString, Watch<PodcastEpisodeDownloadManager>> downloads_;
    mutable QHash<QString, Audio> wantedDownloads_;
    mutable bool downloadSyncScheduled_ = false;
    mutable bool loadMoreScheduled_ = false;
    QHash<QString, QVariantAnimation*> animations_;
    int pressedRow_ = -1;
    mutable int paintedRows_ = 0;
    QList<QRect> repainted_;
    bool recordRepaints_ = false;
    double spinnerPhase_ = 0;
};
