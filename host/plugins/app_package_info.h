#pragma once

#include "platform/plugins/package_info_plugin.h"

// The application's name and version as the application object holds them.
class AppPackageInfo : public PackageInfoPlugin {
public:
    QCoro::Task<PackageInfo> fromPlatform() override;
};
