#include "extensions/platform_x.h"

#include "platform/standard_dirs.h"

#include <QDir>
#include <QHash>
#include <QStringList>

using namespace Qt::StringLiterals;

bool PlatformX::isTest() {
#ifdef TAVELUNE_TEST_SEAMS
    return qEnvironmentVariableIsSet(kTestVariable);
#else
    // No variable in the environment turns a release build's own behaviour off.
    return false;
#endif
}

std::optional<QString> PlatformX::countryFromLocaleName(const QString& localeName) {
    QString name = localeName;
    // language[_territory][.codeset][@modifier]
    if (const qsizetype at = name.indexOf(u'@'); at >= 0) name.truncate(at);
    if (const qsizetype dot = name.indexOf(u'.'); dot >= 0) name.truncate(dot);
    name.replace(u'-', u'_');
    const QStringList parts = name.split(u'_', Qt::SkipEmptyParts);
    if (parts.size() < 2) return std::nullopt;
    // A script subtag ("sr_Latn_RS") sits between language and territory.
    QString country = parts.size() >= 3 && parts[1].size() == 4 ? parts[2] : parts[1];
    if (country.size() == 4) return std::nullopt;  // a script alone, no territory
    country = country.toUpper();
    static const QHash<QString, QString> retired = {{u"BU"_s, u"MM"_s}, {u"DD"_s, u"DE"_s},
                                                    {u"FX"_s, u"FR"_s}, {u"TP"_s, u"TL"_s},
                                                    {u"YD"_s, u"YE"_s}, {u"ZR"_s, u"CD"_s}};
    country = retired.value(country, country);
    return country.toLower();
}

std::optional<QString> PlatformX::systemCountryCode() {
    // The raw name: Qt would invent a territory for a language-only locale.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString value = qEnvironmentVariable(variable);
        if (!value.isEmpty()) return countryFromLocaleName(value);
    }
    return std::nullopt;
}

std::optional<QString> PlatformX::downloadsDefaultDir() {
    const auto downloads = StandardDirs::instance().downloads();
    if (!downloads || downloads->isEmpty()) return std::nullopt;
    return QDir(*downloads).filePath(u"tavelune"_s);
}
