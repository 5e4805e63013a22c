#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// The catalogue's data files read independently of the generator, as the tests' oracle.
struct CatalogueData {
    struct Message {
        QString key;
        QString family;
        QStringList argumentNames;
        QString english;
    };
    struct Locale {
        QString code;
        QString base;
        QHash<QString, QString> texts;  // as written, empty texts included
    };
    QList<Message> messages;
    QList<Locale> locales;

    static const CatalogueData& instance();
    const Locale& locale(const QString& code) const;
    // What a table answers for the message: its own non-empty text, else its base table's,
    // else the English text.
    QString expected(const QString& code, const Message& message) const;
};

// Puts the arguments in for the {name} placeholders in one pass, so that an argument holding
// "{x}" or "%1" stays as it is.
QString fillPlaceholders(const QString& text, const QStringList& names, const QStringList& values);
