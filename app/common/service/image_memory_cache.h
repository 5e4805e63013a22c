#pragma once

#include <QHash>
#include <QImage>
#include <QString>

#include <list>
#include <optional>

// Decoded pictures kept in memory, least recently used first out, within a byte and a
// count limit. UI thread only.
class ImageMemoryCache {
public:
    ImageMemoryCache(qint64 maxBytes, int maxCount) : maxBytes_(maxBytes), maxCount_(maxCount) {}

    std::optional<QImage> get(const QString& key);
    // A picture larger than the whole byte limit is not kept.
    void put(const QString& key, const QImage& image);
    void clear();

    int count() const { return int(entries_.size()); }
    qint64 bytes() const { return bytes_; }
    qint64 maxBytes() const { return maxBytes_; }
    int maxCount() const { return maxCount_; }

private:
    struct Entry {
        QString key;
        QImage image;
        qint64 cost;
    };
    void evict();

    qint64 maxBytes_;
    int maxCount_;
    qint64 bytes_ = 0;
    std::list<Entry> entries_;  // most recent first
    QHash<QString, std::list<Entry>::iterator> index_;
};
