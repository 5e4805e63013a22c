/*
 * Shows a filter button, a query field and a closing button while the watched episode state asks
 * for the search. The widgets send each click and keystroke to the episodes manager, and its state
 * comes back through refresh(), which builds, relabels or removes the content. A content_ of null
 * means that nothing is shown, and refresh() relies on it to tell building from updating.
 */
#include "podcasts/view/podcast_page_search_field.h"

#include "common/view/icons/iconz.h"
#include "common/view/icons/themed_icon.h"
#include "l10n/app_localizations.h"
#include "platform/state/state_scope.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

PodcastPageSearchField::PodcastPageSearchField(QString feedUrl, bool pinned, QWidget* parent)
    : QWidget(parent), feedUrl_(std::move(feedUrl)), pinned_(pinned) {
    setObjectName(pinned ? u"podcastPageSearchFieldPinned"_s : u"podcastPageSearchField"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    episodes_ = StateScope::root().watch(episodesManagerProvider(feedUrl_), [this] { refresh(); });
    refresh();
}

void PodcastPageSearchField::refresh() {
    const EpisodesState* state = episodes_.state().valueOrNull();
    const bool show = state && state->showSearch;
    const auto& l10n = AppLocalizations::of();
    // An update while the search is shown changes the filter's label only. Rebuilding here would
    // replace the field on state changes made by typing, and lose its cursor and selection.
    if (show && content_) {
        // The filter may have switched.
        if (filter_)
            filter_->setText((state->filter == PodcastEpisodeFilter::description
                                  ? l10n.description()
                                  : l10n.title()) +
                             u": "_s);
        return;
    }
    if (!show) {
        // The click that closes the search may still be running inside a child of content_, so
        // deletion is deferred. Setting the pointer to null makes the next showing build anew.
        if (content_) {
            content_->hide();
            content_->deleteLater();
            content_ = nullptr;
        }
        return;
    }
    content_ = new QWidget(this);
    auto* column = new QVBoxLayout(content_);
    // Pinned, the heights add up to 56 for the bar, 10 for the spacing and 10 for the bottom
    // margin: 76. The plain form has 20 above, nothing below and the bar's natural height.
    column->setContentsMargins(20, pinned_ ? 0 : 20, 20, pinned_ ? 10 : 0);
    column->setSpacing(0);
    auto* bar = new QWidget(content_);
    if (pinned_) bar->setFixedHeight(56);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addStretch();
    filter_ = new QToolButton(bar);
    filter_->setObjectName(u"podcastSearchFilter"_s);
    filter_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    filter_->setText(
        (state->filter == PodcastEpisodeFilter::description ? l10n.description() : l10n.title()) +
        u": "_s);
    // The click does not touch the label; the new text arrives with the changed state.
    connect(filter_, &QToolButton::clicked, this, [this] { episodes_->setFilter(); });
    row->addWidget(filter_);
    field_ = new QLineEdit(bar);
    field_->setObjectName(u"podcastSearchInput"_s);
    field_->setFixedWidth(300);
    field_->setPlaceholderText(l10n.search());
    // The text is set before textChanged is connected, so restoring a query does not send it back
    // to the manager. Later an emptied field is sent as no query, not as an empty one.
    field_->setText(state->searchQuery.value_or(QString()));
    connect(field_, &QLineEdit::textChanged, this, [this](const QString& text) {
        episodes_->setSearchQuery(text.isEmpty() ? std::nullopt : std::optional(text));
    });
    row->addWidget(field_);
    auto* close = new QToolButton(bar);
    close->setObjectName(u"podcastSearchClose"_s);
    close->setCheckable(true);
    close->setChecked(true);
    close->setStyleSheet(
        u"QToolButton { border-top-right-radius: 8px; border-bottom-right-radius: 8px; }"_s);
    ThemedIcon::bind(close, &Iconz::search);
    connect(close, &QToolButton::clicked, this, [this] { episodes_->toggleShowSearch(); });
    row->addWidget(close);
    row->addStretch();
    column->addWidget(bar);
    if (pinned_) column->addSpacing(10);
    layout()->addWidget(content_);
    content_->show();
    field_->setFocus();
}
