#pragma once

#include "search/data/search_state.h"

#include <QStringList>
#include <QWidget>

class AppLocalizations;
class CommonControlPanel;
class QHBoxLayout;
class QLabel;
class StateScope;

// Chips for the search types of the source, the active one selected; library chips count
// their matches once there is a query ("Titles (12)"). A chip searches with the chosen type
// kept.
class SearchTypeFilterBar : public QWidget {
    Q_OBJECT
public:
    explicit SearchTypeFilterBar(StateScope& scope, QWidget* parent = nullptr);

    static QStringList labels(const SearchState& state, const AppLocalizations& l10n);
    void setSearchState(const SearchState& state);
    CommonControlPanel* panel() const { return panel_; }
    void choose(int index);

private:
    StateScope& scope_;
    QHBoxLayout* row_;
    CommonControlPanel* panel_ = nullptr;
    QStringList shownLabels_;
    std::optional<SearchType> shownType_;
    QList<SearchType> types_;
    QList<QLabel*> chipLabels_;
};
