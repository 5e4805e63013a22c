#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// A locale as the catalogue needs it: a language code and an optional country code, both in
// canonical form. Parsed from the raw names that the system reports, because QLocale fills in
// a likely country ("pt" would become Brazilian Portuguese, "zh" mainland China).
class LocaleId {
public:
    LocaleId() = default;
    LocaleId(QString language, QString country = {});

    // Accepts "pt", "pt_BR", "pt-BR", "zh-Hant-TW", "en_US.UTF-8", "sr@latin". Script and
    // variant subtags are skipped; old codes are replaced ("in" -> "id", "ZR" -> "CD").
    // Gives nothing for "C", "POSIX" and what is not a locale name.
    static std::optional<LocaleId> parse(QStringView name);

    const QString& language() const { return language_; }
    const QString& country() const { return country_; }
    // "pt_BR", or "pt" without a country.
    QString name() const;

    friend bool operator==(const LocaleId&, const LocaleId&) = default;

private:
    QString language_;
    QString country_;
};
