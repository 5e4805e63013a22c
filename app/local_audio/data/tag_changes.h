#pragma once

#include "local_audio/data/change_metadata_capsule.h"

#include <QList>
#include <QString>

#include <optional>

// What one save writes, worked out once from the draft and the title, so that the file,
// the database and the returned title get the same values. An absent field is not written.
struct TagChanges {
    std::optional<QString> title{};
    std::optional<QString> artist{};
    std::optional<QString> album{};
    // Without leading and trailing white space.
    std::optional<QString> genre{};
    std::optional<qint64> trackNumber{};
    // Written together, as "n/total"; what the draft lacks comes from the title.
    std::optional<qint64> discNumber{};
    std::optional<qint64> discTotal{};
    // Replaces the file's pictures when not empty.
    QList<MetadataPicture> pictures{};
};
