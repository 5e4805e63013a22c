#pragma once

#include "extensions/ref_x.h"
#include "local_audio/manager/local_audio_manager.h"
#include "local_audio/persistence/library_collections_dao.h"
#include "local_audio/persistence/library_query_dao.h"
#include "local_audio/service/local_audio_service.h"
#include "platform/lazy_service.h"
#include "platform/service_registry.h"
#include "platform/state/state_scope.h"

#include <QPointer>

#include <chrono>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>

// How long the album-name, cover, album-ids-of-artist and liked-titles managers stay after
// their last watcher left.
inline constexpr Millis kLibraryCacheTime = std::chrono::seconds(300);

// A manager holding the result of one library query. Its build waits for the library load
// (and so starts over whenever a new load begins), then runs the query; a result of a
// build that was replaced meanwhile is dropped. Changes made through the manager's
// operations (change()) drop their result too when a newer change or build started after
// them, so the state always shows the latest.
template <typename T>
class LibraryQueryManager : public AsyncManager<T> {
protected:
    struct Options {
        bool waitsForLoad = true;
        std::optional<Millis> cacheFor{};
    };
    explicit LibraryQueryManager(Options options = {}) : options_(options) {}

    // The query, run after the load.
    virtual QCoro::Task<T> query() = 0;

    QCoro::Task<T> build(Ref& ref) final {
        ++sequence_;
        if (options_.cacheFor) RefX::cacheFor(ref, *options_.cacheFor);
        if (options_.waitsForLoad) {
            auto load = ref.watchFuture(localAudioManagerProvider);
            co_await load;
        }
        auto running = query();
        co_return co_await std::move(running);
    }

    // Starts a change: returns its number, after setting loading when asked.
    std::uint64_t beginChange(bool showLoading) {
        if (showLoading) this->setLoading();
        return ++sequence_;
    }
    // Whether the change numbered `change` is still the latest thing this manager started.
    bool isLatest(std::uint64_t change) const { return change == sequence_; }
    // Ends a change with its value or error, unless something newer started.
    void finishChange(std::uint64_t change, std::optional<T> value, std::exception_ptr error) {
        if (!isLatest(change)) return;
        if (error) {
            this->setError(error);
        } else if (value) {
            this->setData(std::move(*value));
        }
    }

private:
    Options options_;
    std::uint64_t sequence_ = 0;
};
