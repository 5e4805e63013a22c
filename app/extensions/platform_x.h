#pragma once

#include <QString>

#include <optional>

// Facts about the platform the application runs on.
struct PlatformX {
    // The environment variable that marks a test run.
    static constexpr const char* kTestVariable = "TAVELUNE_TEST";
    // Read at every call, in Debug builds only: a release build is never under the test runner.
    static bool isTest();
    // The country of the platform's locale, lower case, retired codes replaced (BU->MM,
    // DD->DE, FX->FR, TP->TL, YD->YE, ZR->CD); absent for a locale without a country.
    static std::optional<QString> systemCountryCode();
    // The same rule on a POSIX locale name such as "de_DE.UTF-8@euro".
    static std::optional<QString> countryFromLocaleName(const QString& localeName);
    // <downloads>/tavelune, or absent without a downloads directory. Creates nothing.
    static std::optional<QString> downloadsDefaultDir();
};
