#include "radio/manager/similar_station_manager.h"

#include <QPointer>

#include <exception>
#include <utility>

namespace {
QCoro::Task<void> awaitSimilarStationBuild(Future<std::optional<Audio>> build) {
    try {
        co_await build;
    } catch (...) {
        // The search below fails the same way and keeps that error.
    }
}
}  // namespace

QCoro::Task<std::optional<Audio>> SimilarStationManager::ask(RadioManager&) {
    co_return std::nullopt;
}

QCoro::Task<std::optional<Audio>> SimilarStationManager::findSimilarStation(Audio station) {
    QPointer<QObject> alive(this);
    // A build still running would end after the search began and overwrite its loading state.
    auto building = awaitSimilarStationBuild(future());
    co_await std::move(building);
    if (!alive) co_return std::nullopt;
    setLoading();
    std::optional<Audio> found;
    std::exception_ptr error;
    try {
        auto finding = ref().read(radioManagerProvider).findSimilarStation(std::move(station));
        found = co_await std::move(finding);
    } catch (...) {
        error = std::current_exception();
    }
    if (!alive) co_return found;
    if (error) {
        setError(error);
        co_return std::nullopt;
    }
    setData(found);
    co_return found;
}
