#pragma once

#include "platform/state/subscription.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

class StateScope;

class QStackedWidget;
class QTabBar;

// The full-window player's tabs: the picture (only when `arts` is given), the queue (the
// hearing history for a station) and the lyrics. The first tab shown is the stored
// "playerExplorerTabIndex", the last tab when the stored index is not below the number of
// tabs; a tap on a tab stores its index.
class PlayerExplorer : public QWidget {
    Q_OBJECT
public:
    static const QString tabIndexKey;

    // Takes `arts` over.
    PlayerExplorer(StateScope& scope, QColor color, QWidget* arts, QWidget* parent = nullptr);

    int tabCount() const;
    int currentIndex() const;
    QString tabLabel(int index) const;
    QTabBar* tabBar() const { return tabs_; }
    QWidget* tabContent(int index) const;

    // The index a stored one selects among `tabCount` tabs.
    static int initialIndex(std::optional<qint64> stored, int tabCount);

private:
    void refreshListTab();
    int listTabIndex() const { return arts_ ? 1 : 0; }

    StateScope& scope_;
    QColor color_;
    QPointer<QWidget> arts_;
    bool radio_ = false;
    QTabBar* tabs_;
    QStackedWidget* stack_;
    QPointer<QWidget> list_;
    Subscription audioWatch_;
};
