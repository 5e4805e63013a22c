#pragma once

#include "settings/service/license_entry_source.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

#include <memory>

// The licence texts of the libraries the application links and of the fonts and icon sets it
// ships, bundled with it: an index naming each entry's packages, the link names it covers and
// its text file.
class BundledLicenses {
public:
    struct IndexEntry {
        QStringList packages;
        QStringList links;
        QString file;
    };

    static QList<IndexEntry> index();
    // The entries in index order; a text that cannot be read fails the stream there.
    static std::shared_ptr<LicenseEntrySource> entries();
    // A text cut into paragraphs at blank lines. A paragraph whose lines are all indented by
    // ten or more blanks is centred (the titles of the long licences); else every four blanks
    // of its first line are one indent level.
    static QList<LicenseParagraph> paragraphs(const QString& text);
};
