#pragma once

#include "common/navigation/master_source.h"

#include <QList>
#include <QWidget>

class StateScope;
class MasterTile;
class QLabel;
class QScrollArea;
class QLayout;
class QVBoxLayout;
struct MasterItem;

// The side panel, 250 wide: a header with the application's name, the list of entries
// (the fixed ones but settings, then playlists, podcasts, pinned albums and starred
// stations), and the settings entry at the bottom. Shown beside the page or in the drawer.
class MasterPanel : public QWidget {
    Q_OBJECT

public:
    static constexpr int panelWidth = 250;

    explicit MasterPanel(StateScope& scope, QWidget* parent = nullptr);

    QList<MasterTile*> tiles() const;
    // The first tile with the page id, or null.
    MasterTile* tileFor(const QString& pageId) const;
    QScrollArea* list() const { return scroll_; }
    QLabel* title() const { return title_; }

Q_SIGNALS:
    // A tile was tapped; its page opens next.
    void entryTapped();

private:
    MasterTile* addTile(QLayout* layout, const MasterItem& item, const QString& selected);
    void rebuild();
    void select();

    QScrollArea* scroll_;
    QLabel* title_ = nullptr;
    QWidget* content_ = nullptr;
    QWidget* settingsSlot_;
    QList<MasterSource::Live> sources_;
    bool rebuildQueued_ = false;
    StateScope& scope_;
};
