/*
 * Converts a stream's ICY metadata between JSON and an immutable set of eight texts. Parsing goes
 * from fromJson through fromMap, which reads each key with metaText; writing goes through toMap,
 * whose order toJson keeps. Both directions share the key constants, so what is written under a
 * key is read back from it.
 */
#include "player/data/mpv_meta_data.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>

using namespace Qt::StringLiterals;

namespace {

const QString kMetaIcyBr = u"icy-br"_s;
const QString kMetaIcyGenre = u"icy-genre"_s;
const QString kMetaIcyName = u"icy-name"_s;
const QString kMetaIcyUrl = u"icy-url"_s;
const QString kMetaIcyAudioInfo = u"icy-audio-info"_s;
const QString kMetaIcyPub = u"icy-pub"_s;
const QString kMetaIcyDescription = u"icy-description"_s;
const QString kMetaIcyTitle = u"icy-title"_s;

// Numbers get up to six significant digits, so 128 gives "128"; a missing key, null, array or
// object gives the empty text.
QString metaText(const QJsonObject& map, const QString& key) {
    const QJsonValue value = map.value(key);
    if (value.isString()) return value.toString();
    if (value.isDouble()) return QString::number(value.toDouble());
    if (value.isBool()) return value.toBool() ? u"true"_s : u"false"_s;
    return QString(u""_s);
}

}  // namespace

MpvMetaData::MpvMetaData(QString icyBr, QString icyGenre, QString icyName, QString icyUrl,
                         QString icyAudioInfo, QString icyPub, QString icyDescription,
                         QString icyTitle)
    : icyBr_(std::move(icyBr)),
      icyGenre_(std::move(icyGenre)),
      icyName_(std::move(icyName)),
      icyUrl_(std::move(icyUrl)),
      icyAudioInfo_(std::move(icyAudioInfo)),
      icyPub_(std::move(icyPub)),
      icyDescription_(std::move(icyDescription)),
      icyTitle_(std::move(icyTitle)) {}

std::optional<MpvMetaData> MpvMetaData::fromJson(const QString& text) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    // Empty text fails to parse and "[]" parses but is no object, so both give nullopt; "{}" gives
    // a value with eight empty texts.
    if (error.error != QJsonParseError::NoError || !document.isObject()) return std::nullopt;
    return fromMap(document.object());
}

MpvMetaData MpvMetaData::fromMap(const QJsonObject& map) {
    // Arguments go by position and all are QString, so the compiler would not notice two swapped
    // keys.
    return MpvMetaData(metaText(map, kMetaIcyBr), metaText(map, kMetaIcyGenre),
                       metaText(map, kMetaIcyName), metaText(map, kMetaIcyUrl),
                       metaText(map, kMetaIcyAudioInfo), metaText(map, kMetaIcyPub),
                       metaText(map, kMetaIcyDescription), metaText(map, kMetaIcyTitle));
}

QList<std::pair<QString, QString>> MpvMetaData::toMap() const {
    return {{kMetaIcyBr, icyBr_},
            {kMetaIcyGenre, icyGenre_},
            {kMetaIcyName, icyName_},
            {kMetaIcyUrl, icyUrl_},
            {kMetaIcyAudioInfo, icyAudioInfo_},
            {kMetaIcyPub, icyPub_},
            {kMetaIcyDescription, icyDescription_},
            {kMetaIcyTitle, icyTitle_}};
}

QString MpvMetaData::toJson() const {
    // QJsonObject sorts its keys; the fixed order is written by hand.
    QStringList members;
    for (const auto& [key, value] : toMap()) {
        const QByteArray pair =
            QJsonDocument(QJsonObject{{key, value}}).toJson(QJsonDocument::Compact);
        // Qt escapes the pair inside its own object, {"icy-br":"128"}; dropping the first and last
        // byte leaves "icy-br":"128", ready to be joined.
        members << QString::fromUtf8(pair.mid(1, pair.size() - 2));
    }
    return u'{' + members.join(u',') + u'}';
}

MpvMetaData MpvMetaData::copyWith(std::optional<QString> icyName,
                                  std::optional<QString> icyTitle) const {
    MpvMetaData copy = *this;
    // nullopt keeps the old text, while a present empty string clears it.
    if (icyName) copy.icyName_ = std::move(*icyName);
    if (icyTitle) copy.icyTitle_ = std::move(*icyTitle);
    return copy;
}

QString MpvMetaData::toString() const {
    // One arg call with all eight texts substitutes in a single pass, so a "%1" inside a title
    // stays as it is.
    return u"MpvMetaData(icyBr: %1, icyGenre: %2, icyName: %3, icyUrl: %4, icyAudioInfo: %5, "
           u"icyPub: %6, icyDescription: %7, icyTitle: %8)"_s.arg(icyBr_, icyGenre_, icyName_,
                                                                  icyUrl_, icyAudioInfo_, icyPub_,
                                                                  icyDescription_, icyTitle_);
}

size_t qHash(const MpvMetaData& m, size_t seed) {
    // Hashes the same fields the defaulted operator== compares, so equal values hash alike under
    // one seed.
    return qHashMulti(seed, m.icyBr(), m.icyGenre(), m.icyName(), m.icyUrl(), m.icyAudioInfo(),
                      m.icyPub(), m.icyDescription(), m.icyTitle());
}
