#pragma once

#include "common/data/audio.h"
#include "local_audio/manager/local_audio_manager.h"
#include "local_audio/manager/playlist_manager.h"
#include "local_audio/service/playlist_drop_reader.h"
#include "platform/state/watch.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <qcoro/qcorotask.h>

class AdaptiveMultiLayoutBody;
class PlaylistAddAudioAutoCompleteOrShrink;
class PlaylistControlPanel;
class QStackedWidget;
class QVBoxLayout;
class SliverLocalAudioTileList;

// The page of one playlist (page id: its name): header, control panel, add-titles field and
// the reorderable list of its titles. Files dropped anywhere on it are read on a worker and
// added in drop order; a missing or unplayable file abandons the whole drop.
class PlaylistPage : public QWidget {
    Q_OBJECT
public:
    PlaylistPage(StateScope& scope, QString playlist, QWidget* parent = nullptr);
    ~PlaylistPage() override;

    const QString& playlist() const { return playlist_; }
    // Null while the library loads.
    SliverLocalAudioTileList* list() const { return list_; }
    PlaylistControlPanel* controlPanel() const { return controlPanel_; }
    // The add-titles field of the layout in use.
    PlaylistAddAudioAutoCompleteOrShrink* addTitles() const;
    bool showsProgress() const;

    // What a drop of these local paths does; completes once the titles were handed on (or
    // the drop abandoned). The result as read, for tests.
    QCoro::Task<PlaylistDropResult> dropFiles(QStringList paths);
    // What dropping a dragged row does: `newIndex` counts positions before the row is taken
    // out. The queue follows when it is this playlist.
    void reorder(int oldIndex, int newIndex);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void onLoadChanged();
    void buildBody();
    void onTitlesChanged();
    void rebuildHeader();

    StateScope& scope_;
    QString playlist_;
    Watch<LocalAudioManager> load_;
    Watch<PlaylistManager> titles_;
    QList<Audio> audios_;
    QStackedWidget* stack_ = nullptr;
    QWidget* progress_ = nullptr;
    QWidget* body_ = nullptr;
    QVBoxLayout* headerColumn_ = nullptr;
    QWidget* header_ = nullptr;
    PlaylistControlPanel* controlPanel_ = nullptr;
    SliverLocalAudioTileList* list_ = nullptr;
    PlaylistAddAudioAutoCompleteOrShrink* addWide_ = nullptr;
    PlaylistAddAudioAutoCompleteOrShrink* addNarrow_ = nullptr;
    AdaptiveMultiLayoutBody* layoutBody_ = nullptr;
};
