#pragma once

#include <QString>
#include <QStringView>
#include <QXmlStreamEntityResolver>

#include <optional>

// HTML's named character references ("eacute", "starf", "fjlig", ...), which feeds and
// feed readers write into XML although XML defines only five of them. The one table of them
// for every reader.
struct HtmlEntities {
    // What the name (without "&" and ";") stands for: one or two characters, a character
    // outside the BMP as its surrogate pair; none for a name HTML does not define. Case
    // matters ("Eacute" and "eacute" differ).
    static std::optional<QString> find(QStringView name);
    // The same as XML character references ("&#x2605;"): what a QXmlStreamEntityResolver
    // returns, since the reader parses the replacement again, and a bare "<" or "&" (from
    // "LT" or "AMP") would be read as markup.
    static std::optional<QString> asXmlReference(QStringView name);
    // HTML with every named reference of the table written as a numeric one, which any HTML
    // reader understands (Qt's rich text knows only HTML 4's names); other text unchanged.
    static QString withNumericReferences(const QString& html);
};

// For a QXmlStreamReader: the names HTML defines and XML does not, nothing else (an unknown
// name stays an error of the document, and no DTD or outside entity is read through this).
class HtmlEntityResolver final : public QXmlStreamEntityResolver {
public:
    QString resolveUndeclaredEntity(const QString& name) override {
        return HtmlEntities::asXmlReference(name).value_or(QString());
    }
};
