#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// A picture to embed: its bytes, its media type and its picture type (the ID3v2/FLAC
// numbering, 3 the front cover).
struct MetadataPicture {
    QByteArray data;
    QString mimeType;
    int pictureType = 3;

    friend bool operator==(const MetadataPicture&, const MetadataPicture&) = default;
};

// An immutable draft of tag changes. An absent field leaves that tag as it is.
struct ChangeMetadataCapsule {
    std::optional<QString> title{};
    std::optional<QString> artist{};
    std::optional<QString> album{};
    std::optional<QString> genre{};
    // As typed; only a whole number (see number()) is ever saved.
    std::optional<QString> trackNumber{};
    std::optional<QString> discNumber{};
    std::optional<QString> discTotal{};
    std::optional<QList<MetadataPicture>> pictures{};

    // The draft with every field that `changes` carries replaced.
    ChangeMetadataCapsule copyWith(const ChangeMetadataCapsule& changes) const;

    // The value of a number field: a whole number from 1 to 65535, surrounding blanks
    // allowed. MP4 keeps track and disc numbers in 16 bits, so a larger one could not be
    // saved alike everywhere. Anything else (the empty text too) is invalid and saved nowhere.
    static std::optional<qint64> number(const std::optional<QString>& text);
    static bool isValidNumber(const QString& text) { return number(text).has_value(); }

    std::optional<qint64> trackNumberValue() const { return number(trackNumber); }
    std::optional<qint64> discNumberValue() const { return number(discNumber); }
    std::optional<qint64> discTotalValue() const { return number(discTotal); }

    friend bool operator==(const ChangeMetadataCapsule&, const ChangeMetadataCapsule&) = default;
};
