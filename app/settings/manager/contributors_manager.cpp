/*
 * Fetches the repository's contributors, keeps the entries of type "User" and appends the icon
 * author from the bundled project data.
 */
#include "settings/manager/contributors_manager.h"

#include "platform/service_registry.h"
#include "settings/data/project_info.h"
#include "settings/service/release_api_client.h"

using namespace Qt::StringLiterals;

std::unique_ptr<ContributorsManager> ContributorsManager::fromServices(ServiceRegistry& services) {
    return std::make_unique<ContributorsManager>(LazyService<ReleaseApiClient>::in(services));
}

QCoro::Task<QList<Contributor>> ContributorsManager::build(Ref&) {
    // After the wait the code uses only locals and the static project data, no member of this
    // manager.
    auto client = client_.get();
    const ProjectInfo& project = ProjectInfo::current();
    auto asking = client->contributors(project.repositoryOwner, project.repositoryName);
    const QList<Contributor> all = co_await std::move(asking);
    QList<Contributor> people;
    for (const Contributor& c : all)
        if (c.type == u"User"_s) people << c;
    // Added even when the fetched list is empty; its id and contributions stay 0.
    Contributor icon;
    icon.login = project.iconAuthor.login;
    icon.avatarUrl = project.iconAuthor.avatarUrl;
    icon.htmlUrl = project.iconAuthor.htmlUrl;
    icon.type = u"User"_s;
    people << icon;
    co_return people;
}
