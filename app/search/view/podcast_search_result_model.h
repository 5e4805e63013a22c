#pragma once

#include "platform/lazy_service.h"
#include "podcasts/data/podcast_item.h"

#include <QAbstractListModel>
#include <QHash>
#include <QImage>
#include <QList>
#include <QSet>

class ImageCache;

// The podcasts of a search as grid cells, or placeholders while the first answer is awaited.
// Artwork is loaded once per address when a cell first asks for it.
class PodcastSearchResultModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { keyRole = Qt::UserRole + 1 };
    static constexpr int placeholderCount = 50;

    // Without a cache (its look-up gives null) no artwork loads.
    explicit PodcastSearchResultModel(LazyService<ImageCache> images, QObject* parent = nullptr)
        : QAbstractListModel(parent), imageCache_(std::move(images)) {}

    void setItems(const QList<PodcastItem>& items);
    void setPlaceholders();

    bool isPlaceholder() const { return placeholders_; }
    const PodcastItem& item(int row) const { return items_.at(row); }
    // The picture of a cell when loaded; the first ask starts the load.
    const QImage* artwork(int row);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // The caption: the collection name, else the track name.
    static QString caption(const PodcastItem& item);
    // The genre the podcast page opens with: the primary one, else the first.
    static std::optional<QString> genreOf(const PodcastItem& item);

private:
    LazyService<ImageCache> imageCache_;
    QList<PodcastItem> items_;
    bool placeholders_ = false;
    QHash<QString, QImage> images_;
    QSet<QString> requested_;
};
