#pragma once

#include <QString>

// Path rules with the "/" separator, as file names of records use them (not QFileInfo's:
// a leading dot is no extension here, and a trailing "/" is skipped).
struct PathX {
    // The last non-empty component.
    static QString lastComponent(const QString& path);
    // From the last "." of the last component, unless that dot is its first character.
    static QString extension(const QString& path);
    // The last component without its extension.
    static QString withoutExtension(const QString& path);
    // The text after the last "/" (empty for a path ending in "/"): a file URI's last segment.
    static QString lastSegment(const QString& path);
};
