/*
 * Reduces raw locale names to a language and an optional country. parse() cuts the name into
 * subtags and checks their shape, then the constructor fixes letter case and replaces old codes,
 * so equal locales compare equal however they were spelled.
 */
#include "l10n/locale_id.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

QString canonicalLanguage(const QString& language) {
    if (language == u"in") return u"id"_s;
    if (language == u"iw") return u"he"_s;
    if (language == u"ji") return u"yi"_s;
    if (language == u"jw") return u"jv"_s;
    if (language == u"mo") return u"ro"_s;
    return language;
}

QString canonicalCountry(const QString& country) {
    if (country == u"BU") return u"MM"_s;
    if (country == u"DD") return u"DE"_s;
    if (country == u"FX") return u"FR"_s;
    if (country == u"TP") return u"TL"_s;
    if (country == u"YD") return u"YE"_s;
    if (country == u"ZR") return u"CD"_s;
    return country;
}

bool allLetters(QStringView s) {
    for (QChar c : s) {
        // isLetter() alone would also accept letters outside ASCII, such as "é".
        if (c.unicode() > 0x7F || !c.isLetter()) return false;
    }
    return true;
}

bool allDigits(QStringView s) {
    for (QChar c : s) {
        if (c < u'0' || c > u'9') return false;
    }
    return true;
}

}  // namespace

// Case is folded before the lookup, since the replacement lists hold only lower-case languages and
// upper-case countries: "IN" becomes "in", then "id".
LocaleId::LocaleId(QString language, QString country)
    : language_(canonicalLanguage(language.toLower())),
      country_(canonicalCountry(country.toUpper())) {}

std::optional<LocaleId> LocaleId::parse(QStringView name) {
    // The encoding (".UTF-8") and the modifier ("@latin") are not part of the locale.
    QString tag = name.toString();
    for (QChar end : {QChar(u'.'), QChar(u'@')}) {
        const qsizetype at = tag.indexOf(end);
        if (at >= 0) tag.truncate(at);
    }
    tag.replace(u'-', u'_');
    const QStringList parts = tag.split(u'_');
    const QString& language = parts.first();
    // The length check also turns away "C" and "POSIX", with one and five letters.
    if (language.size() < 2 || language.size() > 3 || !allLetters(language)) return std::nullopt;

    QString country;
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QString& part = parts.at(i);
        // Two letters or three digits make a country. In "zh-Hant-TW", "Hant" fits neither and is
        // passed over, then "TW" is taken.
        if ((part.size() == 2 && allLetters(part)) || (part.size() == 3 && allDigits(part))) {
            country = part;
            break;
        }
        // A script ("Hant") may stand before the country; a longer subtag is a variant,
        // and no country follows it.
        if (part.size() > 4) break;
    }
    return LocaleId(language, country);
}

QString LocaleId::name() const {
    return country_.isEmpty() ? language_ : language_ + u'_' + country_;
}
