#pragma once

#include "platform/state/watch.h"
#include "radio/manager/radio_fav_tag_manager.h"

#include <QListView>
#include <QStringList>
#include <QWidget>

class QStringListModel;
class StateScope;

// The favourite tags as round cells (at most 160 across, 10 apart) in the colour of their
// first letter; a tap searches stations by the tag.
class FavoriteTagGridView : public QListView {
    Q_OBJECT
public:
    static constexpr int maxCellExtent = 160;
    static constexpr int spacing = 10;

    explicit FavoriteTagGridView(StateScope& scope, QWidget* parent = nullptr);
    void setTags(const QStringList& tags);
    QStringList tags() const { return tags_; }
    QRect cellRect(int row) const;
    static QRect circleRect(const QRect& cell);
    // The circle's colour of a tag and the colour of its label.
    static QColor circleColor(const QString& tag);
    void activate(int row);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void relayout();

    StateScope& scope_;
    QStringList tags_;
    QStringListModel* model_;
};

// The tags view of the radio page: the grid, or without favourite tags a message and
// "Discover" that opens the tag search.
class FavoriteRadioTagsGrid : public QWidget {
    Q_OBJECT
public:
    explicit FavoriteRadioTagsGrid(StateScope& scope, QWidget* parent = nullptr);

    bool showsEmptyMessage() const { return empty_ != nullptr; }
    QWidget* emptyMessage() const { return empty_; }
    FavoriteTagGridView* grid() const { return grid_; }

private:
    void refresh();

    StateScope& scope_;
    Watch<RadioFavTagManager> tags_;
    QWidget* empty_ = nullptr;
    FavoriteTagGridView* grid_ = nullptr;
};
