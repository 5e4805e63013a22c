#pragma once

#include "search/data/search_state.h"

#include <QPointer>
#include <QWidget>

class DefaultPageBody;
class ErrorRetryBody;
class HeaderBar;
class QVBoxLayout;
class SearchManager;
class SearchPageInput;
class SearchPaging;
class SearchTypeFilterBar;
class SliverLocalSearchResult;
class SliverPodcastFilterBar;
class SliverPodcastSearchResults;
class SliverRadioSearchResults;
class StateScope;

// The page of "searchPageId": the input in the header with the selected search button that
// closes the page; below it the pinned filter bar and the results of the source, a loading
// bubble while a search runs, or the error body with a retry when the last search failed.
// Scrolling to the end of radio or podcast results asks for more.
class SearchPage : public QWidget {
    Q_OBJECT
public:
    explicit SearchPage(StateScope& scope, QWidget* parent = nullptr);
    ~SearchPage() override;

    HeaderBar* header() const { return header_; }
    SearchPageInput* input() const { return input_; }
    QWidget* filterBar() const;
    SearchTypeFilterBar* searchTypeFilterBar() const;
    SliverPodcastFilterBar* podcastFilterBar() const;
    SliverLocalSearchResult* localResults() const;
    SliverRadioSearchResults* radioResults() const;
    SliverPodcastSearchResults* podcastResults() const;
    ErrorRetryBody* errorBody() const;
    QWidget* loadingBubble() const { return bubble_; }
    SearchPaging* paging() const { return paging_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void onState(const SearchState& state);
    void showResults(const SearchState& state);
    void showError(const SearchState& state);
    void clearBody();
    void placeBubble();
    SearchManager& manager() const;

    StateScope& scope_;
    HeaderBar* header_;
    SearchPageInput* input_;
    QVBoxLayout* column_;
    QWidget* bubble_;
    SearchPaging* paging_;
    QPointer<QWidget> body_;
    QPointer<ErrorRetryBody> error_;
    QPointer<SearchTypeFilterBar> typeBar_;
    QPointer<SliverPodcastFilterBar> genreBar_;
    QPointer<SliverLocalSearchResult> local_;
    QPointer<SliverRadioSearchResults> radio_;
    QPointer<SliverPodcastSearchResults> podcasts_;
    std::optional<AudioType> shownAudioType_;
    std::optional<SearchError> shownError_;
};
