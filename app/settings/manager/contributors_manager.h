#pragma once

#include "platform/state/async_manager.h"
#include "platform/state/provider.h"
#include "settings/data/contributor.h"

#include <QList>

// The project's contributors for the about dialog: the people of the repository's contributor
// list in its order, then the icon author. Fetched once per process; a failure stays.
class ContributorsManager : public AsyncManager<QList<Contributor>> {
protected:
    QCoro::Task<QList<Contributor>> build(Ref& ref) override;
};

inline const Provider<ContributorsManager> contributorsManagerProvider{
    "contributorsManagerProvider"};
