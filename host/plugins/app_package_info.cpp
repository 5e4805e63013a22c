/*
 * Fills the package information from the application object, with the last dot-separated part of
 * the version as build number: 1.4.2 gives 2.
 */
#include "plugins/app_package_info.h"

#include <QGuiApplication>

QCoro::Task<PackageInfo> AppPackageInfo::fromPlatform() {
    PackageInfo info;
    info.appName = QGuiApplication::applicationDisplayName();
    info.packageName = QGuiApplication::desktopFileName();
    info.version = QGuiApplication::applicationVersion();
    // One build per version.
    info.buildNumber = info.version.section(QLatin1Char('.'), -1);
    co_return info;
}
