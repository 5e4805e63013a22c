#pragma once

#include "search/data/search_state.h"

#include <QListView>
#include <QPointer>

class NoSearchResultPage;
class RadioSearchResultModel;
class RadioSearchResultTile;
class StateScope;

// The radio results: a tile per station with a uuid, or a text when there is nothing to list.
// A press on a tile plays the station, on its title opens the station's page, on one of its
// tags searches stations by that tag, on its star stars it. Toasts when the directory
// connection is made or lost.
class SliverRadioSearchResults : public QListView {
    Q_OBJECT
public:
    enum class Shown { hint, list, noStationFound };

    explicit SliverRadioSearchResults(StateScope& scope, QWidget* parent = nullptr);

    // Which of the four situations a state is in.
    static Shown shownFor(const SearchState& state);

    void setSearchState(const SearchState& state);
    Shown shown() const { return shown_; }
    QString messageText() const;
    RadioSearchResultModel* resultModel() const { return model_; }
    // What a press at this row does, as the view does it.
    void pressTitle(int row);
    void pressTile(int row);
    // Searches stations by the row's `tag`-th tag, as a tap on it does.
    void pressTag(int row, int tag);
    // Where the row's tags lie in the viewport, in their order.
    QList<QRect> tagRects(int row) const;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void refreshCurrent();
    // The tag of `row` under `at`, or -1.
    int tagAt(int row, const QPoint& at) const;
    int extraColumnCount(int row) const;

    StateScope& scope_;
    RadioSearchResultModel* model_;
    RadioSearchResultTile* tile_;
    NoSearchResultPage* message_ = nullptr;
    Shown shown_ = Shown::hint;
};
