#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

// The installed application's name and version, as the platform reports them.
struct PackageInfo {
    QString appName;
    QString packageName;
    QString version;
    QString buildNumber;
};

class PackageInfoPlugin {
public:
    virtual ~PackageInfoPlugin() = default;
    virtual QCoro::Task<PackageInfo> fromPlatform() = 0;
};
