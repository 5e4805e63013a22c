#pragma once

#include "app/master_item.h"
#include "common/view/hover_tracker.h"

#include <QPointer>
#include <QWidget>

class StateScope;
class QHBoxLayout;
class QToolButton;

// One entry of the side panel: icon, title and subtitle on a rounded highlight when
// selected; a tap closes the drawer and opens the entry's page. Playable entries (liked
// songs and the content lists) get a round play button, shown while their page is the queue,
// while hovered or while selected.
class MasterTile : public QWidget {
    Q_OBJECT

public:
    enum class PlayContent { spinner, pause, play };

    MasterTile(StateScope& scope, MasterItem item, const QString& selectedPageId,
               QWidget* parent = nullptr);

    const MasterItem& item() const { return item_; }
    bool isSelected() const { return selected_; }
    void setSelectedPageId(const QString& selectedPageId);
    // Null for an entry without a play button.
    QToolButton* playButton() const { return playButton_; }
    PlayContent playContent() const { return playContent_; }

    static bool playButtonVisible(bool isQueue, bool hovered, bool selected) {
        return isQueue || hovered || selected;
    }
    static PlayContent playContentFor(bool loadingThisPage, bool playing, bool isQueue) {
        if (loadingThisPage) return PlayContent::spinner;
        return playing && isQueue ? PlayContent::pause : PlayContent::play;
    }

Q_SIGNALS:
    void tapped(const QString& pageId);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuildIcon();
    void refreshPlayButton();

    StateScope& scope_;
    MasterItem item_;
    bool selected_ = false;
    QHBoxLayout* row_;
    QPointer<QWidget> icon_;
    QToolButton* playButton_ = nullptr;
    QWidget* spinner_ = nullptr;
    PlayContent playContent_ = PlayContent::play;
    HoverTracker hover_{this, [this] {
                            refreshPlayButton();
                            update();
                        }};
};
