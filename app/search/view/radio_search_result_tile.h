#pragma once

#include "common/data/audio.h"

#include <QStringList>
#include <QStyledItemDelegate>

class AppLocalizations;

// One station of the radio results, painted: picture, title over its first two tags (or
// "Station"), then bit rate, codec, clicks and languages as the row grows wider than 500,
// 800, 1100 and 1200 pixels, and the star at the end. The current station is drawn selected.
class RadioSearchResultTile : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int rowHeight = 60;
    static constexpr int gap = 5;  // below each tile
    static constexpr int imageSize = 40;

    using QStyledItemDelegate::QStyledItemDelegate;

    // The texts of the extra columns for a row of this width, in order.
    static QStringList extraColumns(const Audio& station, int width, const AppLocalizations& l10n);
    // The second line: the first two tags, or "Station".
    static QString tagLine(const Audio& station, const AppLocalizations& l10n);
    // Where the title and the star lie in a row's rectangle.
    static QRect titleRect(const QRect& row, int extraColumnCount);
    static QRect starRect(const QRect& row);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
