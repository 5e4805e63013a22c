#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// The newest release of the project's repository as the release API lists it.
struct Release {
    // None when the answer holds no tag.
    std::optional<QString> tagName;
    bool prerelease = false;
    bool draft = false;
    // The download counts of its files, summed (a missing count is 0).
    qint64 downloads = 0;
};
