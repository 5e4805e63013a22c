#pragma once

#include "common/data/audio.h"
#include "lyrics/data/lyrics_and_art_param.h"
#include "lyrics/manager/lyrics_manager.h"
#include "platform/state/watch.h"

#include <QWidget>

#include <optional>

class CommonSwitch;
class LrcLineViewer;
class QToolButton;
class QVBoxLayout;
class StateScope;

// The lyrics of one request by the state of its lookup (progress, error with retry, none,
// synced lines or plain text), and below them the lyrics settings. The auto-scroll choice
// belongs to this view and outlives request changes.
class PlayerLyrics : public QWidget {
    Q_OBJECT
public:
    PlayerLyrics(StateScope& scope, LyricsAndArtParam request, bool autoScroll, bool followPosition,
                 QWidget* parent = nullptr);

    void setRequest(LyricsAndArtParam request, bool followPosition);
    const LyricsAndArtParam& request() const { return request_; }
    bool autoScroll() const { return autoScroll_; }

    // What the lyrics area shows now.
    QWidget* body() const { return body_; }
    LrcLineViewer* lineViewer() const;
    QToolButton* settingsToggle() const { return settingsToggle_; }
    QWidget* settingsPanel() const { return settingsPanel_; }
    CommonSwitch* onlineSwitch() const { return onlineSwitch_; }
    CommonSwitch* autoScrollSwitch() const { return autoScrollSwitch_; }

private:
    using LyricsState = AsyncValue<std::optional<LyricsAndArtResult>>;
    void watchRequest();
    void show(const LyricsState& state);
    void setBody(QWidget* body);
    QWidget* buildSettings();

    StateScope& scope_;
    LyricsAndArtParam request_;
    bool autoScroll_;
    bool followPosition_;
    Watch<LyricsManager> lyrics_;
    QVBoxLayout* area_ = nullptr;
    QWidget* body_ = nullptr;
    QToolButton* settingsToggle_ = nullptr;
    QWidget* settingsPanel_ = nullptr;
    CommonSwitch* onlineSwitch_ = nullptr;
    CommonSwitch* autoScrollSwitch_ = nullptr;
};
