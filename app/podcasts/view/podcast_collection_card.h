#pragma once

#include <QStyledItemDelegate>

class PodcastCollectionGrid;

// Paints one podcast of the collection as a card: the podcast's picture (or the podcast
// glyph), its name below (bold in the primary colour while the podcast has new episodes,
// "Podcast" while unknown) and the round play button while the pointer is over the card.
// An empty cell paints nothing.
class PodcastCollectionCard : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit PodcastCollectionCard(PodcastCollectionGrid* grid);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The parts of a card in its cell.
    static QRect cardRect(const QRect& cell);
    static QRect imageRect(const QRect& cell);
    static QRect captionRect(const QRect& cell);
    static QRect playButtonRect(const QRect& cell);

    // The caption of a podcast: its name with character references decoded, else "Podcast".
    static QString caption(const std::optional<QString>& name);

private:
    PodcastCollectionGrid* grid_;
};
