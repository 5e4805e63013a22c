/*
 * Shows one chip per radio collection view and turns a tap into a call of `onSelected`. The
 * constructor pairs the views with localized texts, splits the pairs into labels and checked
 * flags, and hands both to a CommonControlPanel. The selected view is read once, at construction.
 */
#include "radio/view/radio_lib_page_control_panel.h"

#include "common/view/cards/common_control_panel.h"
#include "l10n/app_localizations.h"

#include <QHBoxLayout>
#include <QLabel>

using namespace Qt::StringLiterals;

RadioLibPageControlPanel::RadioLibPageControlPanel(
    RadioCollectionView selected, std::function<void(RadioCollectionView)> onSelected,
    QWidget* parent)
    : QWidget(parent) {
    setObjectName(u"radioLibPageControlPanel"_s);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    const auto& l10n = AppLocalizations::of();
    const QList<std::pair<RadioCollectionView, QString>> views{
        {RadioCollectionView::stations, l10n.stations()},
        {RadioCollectionView::tags, l10n.tags()},
        {RadioCollectionView::history, l10n.hearingHistory()},
        {RadioCollectionView::ignoredIcyTitles, l10n.ignoredHearyHistoryTitlesTitle()},
    };
    QList<QWidget*> labels;
    QList<bool> isSelected;
    for (const auto& [view, text] : views) {
        labels << new QLabel(text);
        isSelected << (view == selected);
    }
    auto* panel = new CommonControlPanel(
        labels, isSelected,
        [onSelected = std::move(onSelected)](int index) {
            // The chip's index is cast straight to the enum, so `views` has to list the views in
            // the order of their numeric values.
            if (onSelected) onSelected(RadioCollectionView(index));
        },
        this);
    chips_ = panel->chips();
    row->addWidget(panel);
}
