/*
 * Asks the release service for the newest release and compares its tag with the installed version.
 * refresh discards the current result and waits for build to run again.
 */
#include "settings/manager/latest_release_manager.h"

#include "platform/plugins/package_info_plugin.h"
#include "platform/service_registry.h"
#include "platform/state/ref.h"
#include "settings/data/project_info.h"
#include "settings/data/version_compare.h"
#include "settings/service/release_api_client.h"

#include <QPointer>

std::unique_ptr<LatestReleaseManager> LatestReleaseManager::fromServices(
    ServiceRegistry& services) {
    return std::make_unique<LatestReleaseManager>(LazyService<ReleaseApiClient>::in(services),
                                                  LazyService<PackageInfo>::in(services));
}

QCoro::Task<LatestReleaseState> LatestReleaseManager::build(Ref&) {
    auto client = client_.get();
    // Read before the wait, so no instance member is needed once the answer arrives.
    const QString installed = package_->version;
    const ProjectInfo& project = ProjectInfo::current();
    auto asking = client->latestRelease(project.repositoryOwner, project.repositoryName);
    const std::optional<Release> release = co_await std::move(asking);
    // No release is a normal result with default values, unlike an exception, which leaves build.
    if (!release) co_return LatestReleaseState{};
    LatestReleaseState state;
    state.tagName = release->tagName;
    state.downloads = release->downloads;
    // A pre-release, a draft or a tag that is no version is shown but never offered.
    state.updateAvailable = allowManualUpdate && release->tagName && !release->prerelease &&
                            !release->draft &&
                            VersionCompare::isNewer(*release->tagName, installed);
    co_return state;
}

QCoro::Task<void> LatestReleaseManager::refresh() {
    // Invalidating comes first so that the future taken next belongs to the new check and not to
    // the finished one.
    ref().invalidateSelf();
    auto next = future();
    try {
        co_await next;
    } catch (...) {
        // The failure is the new state; the button shows it.
    }
}
