#pragma once

#include <QString>

// The icon families the user can choose; the index is what "iconSetIndex" stores.
enum class IconSet { verdel = 0, appleStyle = 1, material = 2 };

enum class MaterialStyle { filled, rounded, outlined };

// One icon role in the chosen set. The desktop set names its glyph by code point (a role id
// that also picks the drawing), the other two by glyph name. The role's glyphs in the other
// sets travel along, so a missing asset can fall back to another set.
struct IconData {
    IconSet set = IconSet::material;
    char16_t codePoint = 0;
    QString appleName;
    QString materialName;
    MaterialStyle style = MaterialStyle::filled;

    // The glyph name in the chosen set (empty for the desktop set).
    QString glyphName() const {
        return set == IconSet::appleStyle ? appleName
               : set == IconSet::material ? materialName
                                          : QString();
    }
    bool isNull() const { return codePoint == 0 && appleName.isEmpty() && materialName.isEmpty(); }
    bool operator==(const IconData&) const = default;
};
