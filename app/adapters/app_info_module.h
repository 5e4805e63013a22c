#pragma once

#include "platform/plugins/package_info_plugin.h"

#include <memory>

// The installed application's name and version, from the platform.
class AppInfoModule {
public:
    QCoro::Task<std::shared_ptr<PackageInfo>> info() const;
};
