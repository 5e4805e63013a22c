#pragma once

#include "common/data/audio.h"
#include "player/data/queue.h"
#include "player/data/queue_scroll_state.h"

#include <QColor>
#include <QDateTime>
#include <QWidget>

#include <optional>

class StateScope;

class PlayerIconButton;
class Progress;
class QTimer;
class QueueListModel;
class QueueListView;
class QueueScrollManager;

// The play queue in the full-window player: play, reorder and remove entries, clear the
// queue down to the current title, save its local titles as a playlist, and keep the
// current entry in the middle while auto scroll is on.
class QueueBody : public QWidget {
    Q_OBJECT
public:
    // `color`: the create-playlist icon's colour while that button is enabled.
    QueueBody(StateScope& scope, QColor color, QWidget* parent = nullptr);
    ~QueueBody() override;

    QueueListView* list() const { return list_; }
    QueueListModel* model() const { return model_; }
    PlayerIconButton* createPlaylistButton() const { return createPlaylist_; }
    PlayerIconButton* clearButton() const { return clear_; }
    PlayerIconButton* autoScrollButton() const { return autoScroll_; }
    Progress* spinner() const { return spinner_; }
    bool initialJumpMade() const { return initialJumpMade_; }

    // Scrolls the current entry into the middle unless a jump runs, auto scroll is off or
    // the current audio is not in the queue.
    void jumpToCurrent(bool autoScroll, bool isJumping, bool showSpinner = false);
    // Asks to save the queue's local titles under this name.
    void confirmCreatePlaylist(const QString& name);

    // "Queue 2025-01-31 14:05:09.123456": the word, then the local date and time with
    // microseconds.
    static QString playlistName(const QString& word, const QDateTime& localTime, int microseconds);
    static QString playlistNameNow();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void setQueue(const Queue& queue);
    void refreshButtons();
    void refreshSpinner(const QueueScrollState& state);
    void finishJump();
    void playRow(int row);
    QueueScrollManager& scroll() const;

    StateScope& scope_;
    QColor color_;
    QueueListModel* model_ = nullptr;
    QueueListView* list_ = nullptr;
    Progress* spinner_ = nullptr;
    PlayerIconButton* createPlaylist_ = nullptr;
    PlayerIconButton* clear_ = nullptr;
    PlayerIconButton* autoScroll_ = nullptr;
    QTimer* jumpEnd_ = nullptr;
    bool initialJumpMade_ = false;
    bool shownOnce_ = false;
};
