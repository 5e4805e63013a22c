/*
 * Keeps a recency list and a hash of iterators into it in step, so a lookup needs no scan; bytes_
 * tracks the summed costs, and put ends by evicting from the back.
 */
#include "common/service/image_memory_cache.h"

std::optional<QImage> ImageMemoryCache::get(const QString& key) {
    auto it = index_.find(key);
    if (it == index_.end()) return std::nullopt;
    // Relinks the node without copying it, so the iterator stored in index_ stays valid.
    entries_.splice(entries_.begin(), entries_, it.value());
    return entries_.front().image;
}

void ImageMemoryCache::put(const QString& key, const QImage& image) {
    const qint64 cost = image.sizeInBytes();
    if (auto it = index_.find(key); it != index_.end()) {
        bytes_ -= it.value()->cost;
        entries_.erase(it.value());
        index_.erase(it);
    }
    // The old entry is already gone, so an oversized replacement leaves the key absent.
    if (cost > maxBytes_ || maxCount_ <= 0) return;
    entries_.push_front(Entry{key, image, cost});
    index_.insert(key, entries_.begin());
    bytes_ += cost;
    evict();
}

void ImageMemoryCache::clear() {
    entries_.clear();
    index_.clear();
    bytes_ = 0;
}

void ImageMemoryCache::evict() {
    while (!entries_.empty() && (bytes_ > maxBytes_ || int(entries_.size()) > maxCount_)) {
        bytes_ -= entries_.back().cost;
        index_.remove(entries_.back().key);
        entries_.pop_back();
    }
}
