#pragma once

#include "search/data/search_state.h"

#include <QListView>

#include <functional>

class NoSearchResultPage;
class PodcastCard;
class PodcastSearchResultModel;
class StateScope;

// The podcast results as a grid of cards, placeholders while the first answer is awaited, or
// a text. It searches once, when first shown; a new theme or language does not search again.
class SliverPodcastSearchResults : public QListView {
    Q_OBJECT
public:
    enum class Shown { grid, placeholders, search, noPodcastFound };

    // `onFirstShown` runs once, after the first frame.
    SliverPodcastSearchResults(StateScope& scope, std::function<void()> onFirstShown,
                               QWidget* parent = nullptr);

    static Shown shownFor(const SearchState& state);
    void setSearchState(const SearchState& state);
    Shown shown() const { return shown_; }
    QString messageText() const;
    PodcastSearchResultModel* resultModel() const { return model_; }

    void pressCard(int row);
    void pressPlay(int row);
    // Cells as wide as fit, at most 190.
    static int cellWidthFor(int width);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void relayoutCells();

    StateScope& scope_;
    std::function<void()> onFirstShown_;
    bool searched_ = false;
    PodcastSearchResultModel* model_;
    PodcastCard* card_;
    NoSearchResultPage* message_ = nullptr;
    Shown shown_ = Shown::search;
    std::shared_ptr<const PodcastSearchResult> shownResult_;
};
