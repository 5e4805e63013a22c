#include "platform/standard_dirs.h"

#include <QDir>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace {

QString& testRoot() {
    static QString root;
    return root;
}

QString under(const QString& name) { return QDir(testRoot()).filePath(name); }

QString firstOf(QStandardPaths::StandardLocation location) {
    return QStandardPaths::writableLocation(location);
}

}  // namespace

QString StandardDirs::library() const {
    if (!testRoot().isEmpty()) return under(u"library"_s);
    return firstOf(QStandardPaths::GenericDataLocation);
}

QString StandardDirs::applicationSupport() const {
    if (!testRoot().isEmpty()) return under(u"support"_s);
    return firstOf(QStandardPaths::AppDataLocation);
}

QString StandardDirs::documents() const {
    if (!testRoot().isEmpty()) return under(u"documents"_s);
    return firstOf(QStandardPaths::DocumentsLocation);
}

std::optional<QString> StandardDirs::downloads() const {
    if (!testRoot().isEmpty()) return under(u"downloads"_s);
    const QString d = firstOf(QStandardPaths::DownloadLocation);
    if (d.isEmpty()) return std::nullopt;
    return d;
}

QString StandardDirs::temporary() const {
    if (!testRoot().isEmpty()) return under(u"tmp"_s);
    return firstOf(QStandardPaths::TempLocation);
}

QString StandardDirs::cache() const {
    if (!testRoot().isEmpty()) return under(u"cache"_s);
    return firstOf(QStandardPaths::CacheLocation);
}

const StandardDirs& StandardDirs::instance() {
    static StandardDirs dirs;
    return dirs;
}

void StandardDirs::setRootForTest(const QString& root) { testRoot() = root; }
