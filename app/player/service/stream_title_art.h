#pragma once

#include <QString>

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

// Where the stream-title pipeline finds the cover art of a title (a feature above the
// player provides it): the picture's address, or none when there is none or it is not
// looked up. Without it no cover art is looked up.
struct StreamTitleArt {
    std::function<QCoro::Task<std::optional<QString>>(QString streamTitle)> lookUp;
};
