#pragma once

#include "common/data/audio.h"
#include "common/navigation/master_source.h"
#include "common/view/palette_change_hook.h"
#include "platform/state/subscription.h"
#include "player/view/player_position.h"

#include <QWidget>

#include <optional>

class StateScope;

class PlayerSimpleTrack;
class PlayerTextLine;
class QVBoxLayout;

// The title and artist of the current audio. A station shows the title its stream announces
// (its name while none), with its name as artist; an episode shows its podcast as artist.
// The title opens the album (local), or copies the stream title or address; the artist
// opens the artist's, the station's or the podcast's page.
class PlayerTitleAndArtist : public QWidget {
    Q_OBJECT
public:
    PlayerTitleAndArtist(StateScope& scope, PlayerPosition position, QWidget* parent = nullptr);
    ~PlayerTitleAndArtist() override;

    QString titleText() const;
    QString artistText() const;
    // Taps are off while no audio is current or while the library loads.
    bool tapsEnabled() const;
    PlayerTextLine* titleLine() const { return title_; }
    PlayerTextLine* artistLine() const { return artist_; }
    PlayerSimpleTrack* simpleTrack() const { return simpleTrack_; }

    void tapTitle();
    void tapArtist();

private:
    void refresh();
    void applyStyles();
    void updateThirdElement();

    StateScope& scope_;
    PlayerPosition position_;
    std::optional<Audio> audio_;
    QString streamTitle_;
    bool showPositionDuration_ = false;
    bool libraryLoading_ = false;
    PlayerTextLine* title_;
    PlayerTextLine* artist_;
    QVBoxLayout* column_;
    QWidget* third_ = nullptr;
    PlayerSimpleTrack* simpleTrack_ = nullptr;
    Subscription audioWatch_;
    MasterSource::Live library_;
    PaletteChangeHook paletteHook_{this, [this] { applyStyles(); }};
};
