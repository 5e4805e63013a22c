/*
 * Answers each directory query from QStandardPaths, unless an object registered as StandardDirs
 * takes over in instance().
 */
#include "platform/standard_dirs.h"

#include "platform/service_registry.h"

#include <QStandardPaths>

namespace {

QString firstOf(QStandardPaths::StandardLocation location) {
    return QStandardPaths::writableLocation(location);
}

}  // namespace

QString StandardDirs::library() const {
    return firstOf(QStandardPaths::GenericDataLocation);
}

QString StandardDirs::applicationSupport() const {
    return firstOf(QStandardPaths::AppDataLocation);
}

QString StandardDirs::documents() const {
    return firstOf(QStandardPaths::DocumentsLocation);
}

std::optional<QString> StandardDirs::downloads() const {
    const QString d = firstOf(QStandardPaths::DownloadLocation);
    // Qt returns an empty path when it cannot determine the location; only here does that become
    // nullopt, the other getters pass it on.
    if (d.isEmpty()) return std::nullopt;
    return d;
}

QString StandardDirs::temporary() const {
    return firstOf(QStandardPaths::TempLocation);
}

QString StandardDirs::cache() const {
    return firstOf(QStandardPaths::CacheLocation);
}

const StandardDirs& StandardDirs::instance() {
    // Asked on every call, so a later registration takes effect; peek ignores a lazy one not built
    // yet.
    if (const StandardDirs* registered = ServiceRegistry::instance().peek<StandardDirs>())
        return *registered;
    static const StandardDirs platform;
    return platform;
}
