#pragma once

#include "local_audio/data/local_audio_state.h"
#include "local_audio/data/local_audio_view.h"
#include "local_audio/manager/find_all_track_ids_manager.h"
#include "local_audio/manager/local_audio_manager.h"
#include "platform/state/watch.h"
#include "settings/manager/settings_manager.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class LocalAudioControlPanel;
class QLabel;
class QVBoxLayout;
class Progress;

// The library page (page id "localAudio"; not the shared list page of titles, LocalAudioPage):
// the load's progress while the library loads, then
// the tab chosen with the chips (titles, artists, albums, genres, playlists), remembered in
// "localAudioIndex". While shown it offers a rescan when the music folder changed, shows a
// failed load in place of the tabs (LibraryLoadError) and lists the files a load could not
// read.
class LocalAudioLibraryPage : public QWidget {
    Q_OBJECT
public:
    explicit LocalAudioLibraryPage(StateScope& scope, QWidget* parent = nullptr);
    ~LocalAudioLibraryPage() override;

    LocalAudioView selectedView() const { return selected_; }
    bool showsProgress() const { return progressLabel_ != nullptr; }
    // The text under the progress ring (empty unless it is shown).
    QString progressText() const;
    std::optional<double> progressValue() const;
    LocalAudioControlPanel* controlPanel() const { return controlPanel_; }
    // The view of the selected tab, the empty-library body, or null while loading.
    QWidget* tabView() const { return tabView_; }
    bool showsEmptyLibrary() const { return emptyLibrary_; }
    // The failed load's body, or null.
    QWidget* loadError() const { return load_.state().hasError() ? body_ : nullptr; }
    // Whether the page checks the music folder against the library (from the first paint of
    // its rows on).
    bool watchesFolder() const { return watchingFolder_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuild();
    void rebuildTab();
    QWidget* createTabView();
    void onSynced(const AsyncValue<bool>* previous, const AsyncValue<bool>& next);
    void onLoad(const AsyncValue<LocalAudioState>* previous,
                const AsyncValue<LocalAudioState>& next);
    void offerRescan();
    void watchFolderAfterPaint();
    void watchFolder();

    StateScope& scope_;
    Watch<LocalAudioManager> load_;
    Watch<SettingsIntManager> index_;
    Watch<FindAllTrackIdsManager> titles_;
    std::shared_ptr<void> tabWatch_;
    QVBoxLayout* column_ = nullptr;
    QWidget* body_ = nullptr;
    QWidget* tabView_ = nullptr;
    QLabel* progressLabel_ = nullptr;
    Progress* progress_ = nullptr;
    LocalAudioControlPanel* controlPanel_ = nullptr;
    LocalAudioView selected_ = LocalAudioView::titles;
    bool emptyLibrary_ = false;
    bool rescanOpen_ = false;
    bool watchingFolder_ = false;
    QList<QPointer<QWidget>> paintWatched_;
};
