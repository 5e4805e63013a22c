#pragma once

#include "common/data/audio.h"

#include <QList>
#include <QPoint>
#include <QRect>
#include <QStringList>
#include <QStyledItemDelegate>

#include <optional>

class AppLocalizations;
class QFont;
class ServiceRegistry;

// One station of the radio results, painted: picture, title over its first two tags as
// tappable texts (or "Station"), then bit rate, codec, clicks and languages as the row grows
// wider than 500, 800, 1100 and 1200 pixels, and the star at the end. The current station is
// drawn selected.
class RadioSearchResultTile : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int rowHeight = 60;
    static constexpr int gap = 5;  // below each tile
    static constexpr int imageSize = 40;

    // The star is read from the registry's starred stations at each paint.
    explicit RadioSearchResultTile(ServiceRegistry& services, QObject* parent = nullptr)
        : QStyledItemDelegate(parent), services_(services) {}

    // The texts of the extra columns for a row of this width, in order.
    static QStringList extraColumns(const Audio& station, int width, const AppLocalizations& l10n);
    static constexpr int tagLimit = 2;

    // The tags of the second line, whole: the first two of the station's.
    static QStringList tags(const Audio& station);
    // The second line as it reads: the tags, shortened as the radio's tag bar shortens them
    // and separated by " · ", or "Station".
    static QString tagLine(const Audio& station, const AppLocalizations& l10n);
    // Where the title, the second line and the star lie in a row's rectangle; a
    // right-to-left row is the mirror image.
    static QRect titleRect(const QRect& row, int extraColumnCount,
                           Qt::LayoutDirection direction = Qt::LeftToRight);
    static QRect tagLineRect(const QRect& row, int extraColumnCount,
                             Qt::LayoutDirection direction = Qt::LeftToRight);
    static QRect starRect(const QRect& row, Qt::LayoutDirection direction = Qt::LeftToRight);
    // Where each tag of the second line is drawn in `font` and can be tapped, in the order
    // of `tags`, from the line's leading edge; a tag that starts past the line's end gets none.
    static QList<QRect> tagRects(const Audio& station, const QRect& line, const QFont& font,
                                 Qt::LayoutDirection direction = Qt::LeftToRight);

    // Where the mouse is over the view, to light the tag under it.
    void setHoverPoint(std::optional<QPoint> point) { hoverAt_ = point; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    ServiceRegistry& services_;
    std::optional<QPoint> hoverAt_;
};
