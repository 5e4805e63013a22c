#pragma once

#include "platform/state/async_manager.h"
#include "platform/state/provider.h"
#include "settings/data/latest_release_state.h"

#include <qcoro/qcorotask.h>

// Whether a newer release than the installed version is published, and how often the newest
// was downloaded. Checked once per start when first watched; `refresh` checks again.
class LatestReleaseManager : public AsyncManager<LatestReleaseState> {
public:
    // Whether this build may point the user at a newer release.
    static constexpr bool allowManualUpdate = true;

    // Checks again; ends when the new state is there.
    QCoro::Task<void> refresh();

protected:
    QCoro::Task<LatestReleaseState> build(Ref& ref) override;
};

inline const Provider<LatestReleaseManager> latestReleaseManagerProvider{
    "latestReleaseManagerProvider"};
