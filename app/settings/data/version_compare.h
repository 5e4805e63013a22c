#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Release tags and installed versions: "v3.0.10", "3.1", "3.0.0".
class VersionCompare {
public:
    // The numeric parts without leading zeros ("v3.01" -> ["3", "1"]), or none when the text
    // does not read as a version: a part that is not all digits, an empty part, a suffix such
    // as "-beta". Parts stay text, so no size overflows.
    static std::optional<QStringList> parts(const QString& version);
    // Negative, zero or positive as `a` is older, equal or newer; missing parts count as 0.
    static int compare(const QStringList& a, const QStringList& b);
    // True only when both read as versions and `candidate` is newer.
    static bool isNewer(const QString& candidate, const QString& installed);
};
