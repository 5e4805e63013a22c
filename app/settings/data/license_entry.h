#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One paragraph of a licence text. The indent counts levels; `centeredIndent` centres it.
struct LicenseParagraph {
    static constexpr int centeredIndent = -1;
    QString text;
    int indent = 0;
    bool operator==(const LicenseParagraph& other) const = default;
};

// One licence text and the packages it covers (the first one files it).
struct LicenseEntry {
    QStringList packages;
    QList<LicenseParagraph> paragraphs;
    bool operator==(const LicenseEntry& other) const = default;
};
