#pragma once

#include <QHashFunctions>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

// What a radio stream announces about itself (ICY metadata). Immutable; a missing key
// reads as the empty text.
class MpvMetaData {
public:
    MpvMetaData() = default;
    MpvMetaData(QString icyBr, QString icyGenre, QString icyName, QString icyUrl,
                QString icyAudioInfo, QString icyPub, QString icyDescription, QString icyTitle);

    const QString& icyBr() const { return icyBr_; }
    const QString& icyGenre() const { return icyGenre_; }
    const QString& icyName() const { return icyName_; }
    const QString& icyUrl() const { return icyUrl_; }
    const QString& icyAudioInfo() const { return icyAudioInfo_; }
    const QString& icyPub() const { return icyPub_; }
    const QString& icyDescription() const { return icyDescription_; }
    const QString& icyTitle() const { return icyTitle_; }

    // Absent for a text that is no JSON object.
    static std::optional<MpvMetaData> fromJson(const QString& text);
    static MpvMetaData fromMap(const QJsonObject& map);
    // The eight keys in a fixed order.
    QList<std::pair<QString, QString>> toMap() const;
    QString toJson() const;
    MpvMetaData copyWith(std::optional<QString> icyName, std::optional<QString> icyTitle) const;
    // "MpvMetaData(icyBr: …, icyGenre: …, …, icyTitle: …)"
    QString toString() const;

    bool operator==(const MpvMetaData& other) const = default;

private:
    QString icyBr_;
    QString icyGenre_;
    QString icyName_;
    QString icyUrl_;
    QString icyAudioInfo_;
    QString icyPub_;
    QString icyDescription_;
    QString icyTitle_;
};

size_t qHash(const MpvMetaData& metadata, size_t seed = 0);
