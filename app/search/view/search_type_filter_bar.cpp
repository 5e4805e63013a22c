/*
 * Shows one chip for each search type in the state and passes a click on to the search manager. A
 * click changes nothing here by itself: the selection moves when the manager's new state comes
 * back through setSearchState. That method compares the state with what is shown and does the
 * least it can: nothing, an update of the chips in place, or a new panel.
 */
#include "search/view/search_type_filter_bar.h"

#include "common/view/cards/common_control_panel.h"
#include "l10n/app_localizations.h"
#include "platform/async.h"
#include "platform/state/state_scope.h"
#include "search/manager/search_manager.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>

using namespace Qt::StringLiterals;

SearchTypeFilterBar::SearchTypeFilterBar(StateScope& scope, QWidget* parent)
    : QWidget(parent), scope_(scope) {
    setObjectName(u"searchTypeFilterBar"_s);
    row_ = new QHBoxLayout(this);
    row_->setContentsMargins(0, 0, 0, 0);
}

QStringList SearchTypeFilterBar::labels(const SearchState& s, const AppLocalizations& l10n) {
    QStringList out;
    // Counts only of the answer to the text in the field; until it comes, none.
    const auto result = s.shownLocalResult();
    // All three must hold, so an empty field shows plain labels even if a result is still around.
    const bool counted = s.searchQuery && !s.searchQuery->isEmpty() && result;
    for (SearchType type : s.searchTypes) {
        QString label = localize(type, l10n);
        // Only library types get a number. One without matches still shows it, as in "(0)", which
        // tells "none found" from "no answer yet".
        if (counted && audioTypeOf(type) == AudioType::local) {
            qsizetype n = 0;
            if (const auto& r = result) {
                switch (type) {
                    case SearchType::localTitle:
                        n = r->titleIds.size();
                        break;
                    case SearchType::localAlbum:
                        n = r->albums.size();
                        break;
                    case SearchType::localArtist:
                        n = r->artists.size();
                        break;
                    case SearchType::localGenreName:
                        n = r->genres.size();
                        break;
                    case SearchType::localPlaylists:
                        n = r->playlists.size();
                        break;
                    default:
                        break;
                }
            }
            label += u" ("_s + QString::number(n) + u')';
        }
        out << label;
    }
    return out;
}

void SearchTypeFilterBar::setSearchState(const SearchState& s) {
    const QStringList next = labels(s, AppLocalizations::of());
    // The labels include the counts, so a changed number gets past this test even when the chosen
    // type is the same.
    if (panel_ && next == shownLabels_ && shownType_ == s.searchType) return;
    QList<bool> selected;
    // Runs parallel to the chips: entry i belongs to type i, and at a type that is not in the list
    // no chip is selected.
    for (SearchType type : s.searchTypes) selected << (type == s.searchType);
    // Equal type lists mean that chipLabels_ has one label for each entry of next, in the same
    // order; the indexing below relies on it.
    if (panel_ && types_ == s.searchTypes) {
        // The same chips with new counts or another one chosen: updated, not built again (a
        // new panel costs a style pass over every chip at each keystroke's answer).
        for (int i = 0; i < next.size(); ++i)
            if (next.at(i) != shownLabels_.value(i)) chipLabels_.at(i)->setText(next.at(i));
        // A text such as "(9)" turning into "(12)" needs more room, so the chips are fitted again
        // after the texts are set.
        panel_->refitChips();
        panel_->setSelected(selected);
        shownLabels_ = next;
        shownType_ = s.searchType;
        return;
    }
    shownLabels_ = next;
    shownType_ = s.searchType;
    types_ = s.searchTypes;
    // The old chips may be the sender of the choice that led here.
    if (panel_) {
        // deleteLater waits for the event loop; hiding the panel keeps it from showing beside its
        // successor until then.
        panel_->hide();
        panel_->deleteLater();
    }
    QList<QWidget*> chips;
    chipLabels_.clear();
    for (int i = 0; i < next.size(); ++i) {
        auto* label = new QLabel(next.at(i));
        chipLabels_ << label;
        chips << label;
    }
    panel_ = new CommonControlPanel(
        chips, selected, [this](int index) { choose(index); }, this);
    row_->addWidget(panel_);
}

void SearchTypeFilterBar::choose(int index) {
    // The index refers to types_, which is replaced together with the chips, so both must stay in
    // step.
    if (index < 0 || index >= types_.size()) return;
    detachLogged(scope_.read(searchManagerProvider).chooseSearchType(types_.at(index)),
                 u"SearchTypeFilterBar"_s);
}
