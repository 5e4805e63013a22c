#pragma once

#include <QString>

// What the podcast service keeps of a stored podcast for a quick look.
struct PodcastShortInfo {
    QString name{};
    QString artist{};
    QString imageUrl{};
    QString description{};
};
