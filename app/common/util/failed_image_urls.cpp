/*
 * Counts load failures per URL in one process-wide table guarded by one mutex. add extends or
 * restarts a series, and contains reports a URL once its count passes 2, dropping the entry it
 * looks up if that has gone stale.
 */
#include "common/util/failed_image_urls.h"

#include "platform/clock.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

namespace {

constexpr Millis kSeries{300'000};

struct Entry {
    int count = 0;
    Millis lastFailure{0};
};

// Used from the UI thread; the lock only keeps a stray worker call harmless.
QMutex& mutex() {
    static QMutex m;
    return m;
}

QHash<QString, Entry>& table() {
    static QHash<QString, Entry> t;
    return t;
}

}  // namespace

void FailedImageUrls::add(const QString& url) {
    if (url.isEmpty()) return;
    const Millis now = Clock::instance().now();
    QMutexLocker lock(&mutex());
    auto it = table().find(url);
    if (it == table().end()) {
        table().insert(url, Entry{1, now});
        return;
    }
    // Only the gap since the previous failure matters: failures at 0, 200 and 400 s reach 3, while
    // a gap over 300 s restarts at 1.
    it->count = (now - it->lastFailure <= kSeries) ? it->count + 1 : 1;
    it->lastFailure = now;
}

bool FailedImageUrls::contains(const QString& url) {
    if (url.isEmpty()) return false;
    const Millis now = Clock::instance().now();
    QMutexLocker lock(&mutex());
    auto it = table().find(url);
    if (it == table().end()) return false;
    if (now - it->lastFailure > kSeries) {
        table().erase(it);
        return false;
    }
    return it->count > 2;
}

void FailedImageUrls::clear() {
    QMutexLocker lock(&mutex());
    table().clear();
}
