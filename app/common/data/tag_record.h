#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// One embedded picture: its bytes and its MIME type, always taken together.
struct TagPicture {
    QByteArray data{};
    QString mimeType{};
};

// What the tag reader finds in a file. A missing value is absent, never "" or 0.
struct TagRecord {
    std::optional<QString> title{};
    std::optional<QString> artist{};
    std::optional<QString> album{};
    std::optional<QString> albumArtist{};
    std::optional<qint64> year{};
    std::optional<qint64> durationMs{};
    QStringList genres{};  // raw texts; an ID3v2 numeric genre reaches here as "(n)"
    std::optional<qint64> trackNumber{};
    std::optional<qint64> trackTotal{};
    std::optional<qint64> discNumber{};
    std::optional<qint64> discTotal{};
    std::optional<QString> lyrics{};
    QList<TagPicture> pictures{};  // in the file's order; empty unless asked for
};
