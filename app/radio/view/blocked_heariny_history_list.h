#pragma once

#include "platform/state/watch.h"
#include "player/manager/blocked_icy_titles_manager.h"

#include <QListView>
#include <QStringList>

class QStringListModel;
class StateScope;

// The ignored titles, in the order they were ignored: each with a leading button that lets
// the title into the history again.
class BlockedHearinyHistoryList : public QListView {
    Q_OBJECT
public:
    static constexpr int rowHeight = 56;
    static constexpr int padding = 20;

    explicit BlockedHearinyHistoryList(StateScope& scope, QWidget* parent = nullptr);

    QStringList titles() const { return titles_; }
    static QRect removeButtonRect(const QRect& row,
                                  Qt::LayoutDirection direction = Qt::LeftToRight);
    QRect rowRect(int row) const;
    // Removes the title of `row` from the ignored titles.
    void removeAt(int row);

protected:
    QSize viewportSizeHint() const override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    void reload();

    StateScope& scope_;
    Watch<BlockedIcyTitlesManager> blocked_;
    QStringList titles_;
    QStringListModel* model_;
};
