/*
 * Reads the message catalogue and the locale files from JSON and works out from them the text a
 * table should give, without calling the tables under test. The first instance() call loads the
 * data; expected() then looks for a wording from a locale to its base and at last to English, and
 * asks pluralCategory() which form a count takes. Its result still holds the {name} placeholders,
 * which the caller fills with fillPlaceholders().
 */
#include "catalogue_data.h"

#include "l10n/l10n_test_paths.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// Throws when the file can't be opened or parsed, so a broken data file stops the test instead of
// passing as empty data.
QJsonObject readObject(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError)
        throw std::runtime_error("bad JSON in " + path.toStdString());
    return doc.object();
}

CatalogueData load() {
    const QString dir = QString::fromUtf8(TAVELUNE_L10N_DATA_DIR);
    const QJsonObject catalogue = readObject(dir + u"/catalogue.json"_s);
    CatalogueData data;
    for (const QJsonValue& value : catalogue.value(u"messages").toArray()) {
        const QJsonObject m = value.toObject();
        // toString() gives an empty string for a JSON object, so a count message, whose "en" is an
        // object of forms, starts with an empty `english` and gets its "other" form below.
        CatalogueData::Message message{
            m.value(u"key").toString(), m.value(u"family").toString(), {},
            m.value(u"en").toString(),  m.value(u"plural").toString(), {}};
        const QJsonObject forms = m.value(u"en").toObject();
        for (auto it = forms.begin(); it != forms.end(); ++it)
            message.englishForms.insert(it.key(), it.value().toString());
        if (!forms.isEmpty()) message.english = message.englishForms.value(u"other"_s);
        for (const QJsonValue& arg : m.value(u"args").toArray()) {
            message.argumentNames.append(arg.toObject().value(u"name").toString());
        }
        data.messages.append(message);
    }
    for (const QJsonValue& value : catalogue.value(u"locales").toArray()) {
        const QJsonObject l = value.toObject();
        CatalogueData::Locale locale{l.value(u"code").toString(), l.value(u"base").toString(), {}};
        // English isn't read from a locale file: expected() takes its wording from the messages
        // themselves.
        if (locale.code != u"en") {
            const QJsonObject texts = readObject(dir + u"/locales/"_s + locale.code + u".json"_s)
                                          .value(u"texts")
                                          .toObject();
            for (auto it = texts.begin(); it != texts.end(); ++it) {
                if (!it.value().isObject()) {
                    locale.texts.insert(it.key(), it.value().toString());
                    continue;
                }
                const QJsonObject forms = it.value().toObject();
                QStringList joined;
                for (auto f = forms.begin(); f != forms.end(); ++f) {
                    locale.forms[it.key()].insert(f.key(), f.value().toString());
                    joined.append(f.value().toString());
                }
                // The joined text tells expected() that this locale words the message; the answer
                // itself then comes from `forms`.
                locale.texts.insert(it.key(), joined.join(u" | "_s));
            }
        }
        data.locales.append(locale);
    }
    return data;
}

}  // namespace

const CatalogueData& CatalogueData::instance() {
    static const CatalogueData data = load();
    return data;
}

const CatalogueData::Locale& CatalogueData::locale(const QString& code) const {
    for (const Locale& l : locales) {
        if (l.code == code) return l;
    }
    throw std::out_of_range("no locale " + code.toStdString());
}

QString CatalogueData::expected(const QString& code, const Message& message, qint64 count) const {
    const bool counted = !message.plural.isEmpty();
    if (code == u"en")
        return counted ? message.englishForms.value(pluralCategory(code, count)) : message.english;
    const Locale& own = locale(code);
    // Empty both for a key that is absent and for one written as an empty text, so either falls
    // through to the base table.
    const QString text = own.texts.value(message.key);
    if (!text.isEmpty()) {
        if (!counted) return text;
        // A language with one form may give it as a plain text.
        if (!own.forms.contains(message.key)) return text;
        return own.forms.value(message.key).value(pluralCategory(code, count));
    }
    // The base's code goes along, so the count follows the language whose words are used: 0 takes
    // "one" in a text that pt_BR words itself, but "other" in one it inherits from pt.
    return own.base.isEmpty() ? expected(u"en"_s, message, count)
                              : expected(own.base, message, count);
}

QString pluralCategory(const QString& code, qint64 count) {
    const qint64 n = count < 0 ? -count : count;
    const qint64 n10 = n % 10, n100 = n % 100;
    const QString language = code.section(u'_', 0, 0);
    const bool million = n != 0 && n % 1000000 == 0;
    if (language == u"ja" || language == u"zh" || language == u"id") return u"other"_s;
    if (language == u"ar") {
        if (n == 0) return u"zero"_s;
        if (n == 1) return u"one"_s;
        if (n == 2) return u"two"_s;
        // The last two digits decide from here on: 103 is "few", 111 is "many", and 100 to 102 end
        // as "other".
        if (n100 >= 3 && n100 <= 10) return u"few"_s;
        if (n100 >= 11) return u"many"_s;
        return u"other"_s;
    }
    if (language == u"ga") {
        if (n == 1) return u"one"_s;
        if (n == 2) return u"two"_s;
        if (n >= 3 && n <= 6) return u"few"_s;
        if (n >= 7 && n <= 10) return u"many"_s;
        return u"other"_s;
    }
    if (language == u"ru" || language == u"pl") {
        // For 22, n100 is 22, so it is "few"; for 112, n100 is 12, inside the excluded 12 to 14,
        // so it is "many". 21 is "one" in Russian but "many" in Polish, where 1 alone is "one".
        const bool few = n10 >= 2 && n10 <= 4 && !(n100 >= 12 && n100 <= 14);
        if (language == u"ru" ? (n10 == 1 && n100 != 11) : n == 1) return u"one"_s;
        return few ? u"few"_s : u"many"_s;
    }
    if (language == u"cs" || language == u"sk")
        return n == 1 ? u"one"_s : n >= 2 && n <= 4 ? u"few"_s : u"other"_s;
    // Brazilian Portuguese and French count 0 as one; they and Spanish, Italian and
    // Portuguese have a form for whole millions.
    const bool zeroIsOne = code == u"pt_BR" || language == u"fr";
    if (n == 1 || (zeroIsOne && n == 0)) return u"one"_s;
    if (million &&
        (language == u"es" || language == u"fr" || language == u"it" || language == u"pt"))
        return u"many"_s;
    return u"other"_s;
}

QString fillPlaceholders(const QString& text, const QStringList& names, const QStringList& values) {
    QString out;
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype open = text.indexOf(u'{', i);
        const qsizetype close = open < 0 ? -1 : text.indexOf(u'}', open);
        if (close < 0) {
            out += text.mid(i);
            break;
        }
        out += text.mid(i, open - i);
        const qsizetype arg = names.indexOf(text.mid(open + 1, close - open - 1));
        // An unknown name stays, braces included. The scan goes on behind the closing brace of the
        // source text, not in the inserted value: "Hi {n}!" with "{n}" as the value of n gives "Hi
        // {n}!" and continues at index 6.
        out += arg >= 0 ? values.value(arg) : text.mid(open, close - open + 1);
        i = close + 1;
    }
    return out;
}
