#pragma once

#include "search/data/search_state.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QVBoxLayout;
class StateScope;

// The library results: a progress ring while the library itself loads, the library's own view
// of the search type (titles, artists, albums, genres or playlists) for a query, else "Search".
// The library views play and open their entries as on the library page.
class SliverLocalSearchResult : public QWidget {
    Q_OBJECT
public:
    // `waiting`: a blank while the answer to the text in the field comes.
    enum class Shown { progress, results, search, waiting };

    explicit SliverLocalSearchResult(StateScope& scope, QWidget* parent = nullptr);
    ~SliverLocalSearchResult() override;

    void setSearchState(const SearchState& state);
    Shown shown() const { return shown_; }
    QWidget* content() const { return content_; }

private:
    bool libraryLoading() const;
    void show(QWidget* widget, Shown shown);

    StateScope& scope_;
    QVBoxLayout* column_;
    QPointer<QWidget> content_;
    Shown shown_ = Shown::search;
    // What the current content shows, to keep it across states that change nothing of it.
    SearchType shownType_ = SearchType::localTitle;
    std::shared_ptr<const LocalSearchResult> shownResult_;
    std::shared_ptr<void> libraryWatch_;
    std::optional<SearchState> last_;
};
