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
        QString english;  // a count message's "other" form
        QString plural;   // the argument that picks a count message's form
        QHash<QString, QString> englishForms;
    };
    struct Locale {
        QString code;
        QString base;
        QHash<QString, QString>
            texts;  // as written, empty texts included; a count message's forms joined
        QHash<QString, QHash<QString, QString>> forms;  // a count message's forms by category
    };
    QList<Message> messages;
    QList<Locale> locales;

    static const CatalogueData& instance();
    const Locale& locale(const QString& code) const;
    // What a table answers for the message: its own non-empty text, else its base table's,
    // else the English text.
    // A count message answers with the form that `count` takes in the wording table's language.
    QString expected(const QString& code, const Message& message, qint64 count = 0) const;
};

// The plural category ("zero", "one", "two", "few", "many", "other") of a whole number in a
// locale, after the common locale data's rules.
QString pluralCategory(const QString& code, qint64 count);

// Puts the arguments in for the {name} placeholders in one pass, so that an argument holding
// "{x}" or "%1" stays as it is.
QString fillPlaceholders(const QString& text, const QStringList& names, const QStringList& values);
