#pragma once

#include "search/data/search_state.h"

#include <QListView>
#include <QPointer>

class NoSearchResultPage;
class RadioSearchResultModel;
class RadioSearchResultTile;

// The radio results: a tile per station with a uuid, or a text when there is nothing to list.
// A press on a tile plays the station, on its title opens the station's page, on its star
// stars it. Toasts when the directory connection is made or lost.
class SliverRadioSearchResults : public QListView {
    Q_OBJECT
public:
    enum class Shown { hint, list, noStationFound };

    explicit SliverRadioSearchResults(QWidget* parent = nullptr);

    // Which of the four situations a state is in.
    static Shown shownFor(const SearchState& state);

    void setSearchState(const SearchState& state);
    Shown shown() const { return shown_; }
    QString messageText() const;
    RadioSearchResultModel* resultModel() const { return model_; }
    // What a press at this row does, as the view does it.
    void pressTitle(int row);
    void pressTile(int row);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void refreshCurrent();

    RadioSearchResultModel* model_;
    RadioSearchResultTile* tile_;
    NoSearchResultPage* message_ = nullptr;
    Shown shown_ = Shown::hint;
};
