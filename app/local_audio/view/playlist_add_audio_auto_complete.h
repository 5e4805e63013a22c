#pragma once

#include "local_audio/data/playlist_add_audio_options.h"
#include "local_audio/manager/find_all_tracks_manager.h"
#include "local_audio/manager/local_audio_manager.h"
#include "local_audio/manager/playlist_manager.h"
#include "platform/state/watch.h"

#include <QString>
#include <QWidget>

class AutoCompleteField;
class QStackedLayout;

// The add-titles field of a playlist page (400 by 50, narrower in a narrower pane; its
// options as wide as it): progress while the library loads, the
// load's error, else a field offering the library's titles the playlist lacks; a chosen title
// is added and the field emptied for the next one.
class PlaylistAddAudioAutoComplete : public QWidget {
    Q_OBJECT
public:
    static constexpr int fieldWidth = 400;
    static constexpr int minimumFieldWidth = 200;
    static constexpr int fieldHeight = 50;

    PlaylistAddAudioAutoComplete(StateScope& scope, QString playlist, QWidget* parent = nullptr);

    // Null while the library loads or failed.
    AutoCompleteField* field() const { return field_; }
    // The titles offered for the current text, in order.
    QList<Audio> offeredAudios() const;
    // Adds the offered title at `row` and empties the field.
    void choose(int row);

    // 400 wide where there is room.
    QSize sizeHint() const override;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    void rebuildOptions();

    StateScope& scope_;
    QString playlist_;
    Watch<LocalAudioManager> load_;
    Watch<FindAllTracksManager> library_;
    Watch<PlaylistManager> playlistTitles_;
    std::shared_ptr<const PlaylistAddAudioOptions::Library> prepared_;
    PlaylistAddAudioOptions options_;
    // What the field shows: indices into the options' candidates.
    QList<int> shown_;
    QWidget* content_ = nullptr;
    AutoCompleteField* field_ = nullptr;
};
