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

QJsonObject readObject(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read " + path.toStdString());
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError) throw std::runtime_error("bad JSON in " + path.toStdString());
    return doc.object();
}

CatalogueData load() {
    const QString dir = QString::fromUtf8(TAVELUNE_L10N_DATA_DIR);
    const QJsonObject catalogue = readObject(dir + u"/catalogue.json"_s);
    CatalogueData data;
    for (const QJsonValue& value : catalogue.value(u"messages").toArray()) {
        const QJsonObject m = value.toObject();
        CatalogueData::Message message{m.value(u"key").toString(), m.value(u"family").toString(), {},
                                       m.value(u"en").toString()};
        for (const QJsonValue& arg : m.value(u"args").toArray()) {
            message.argumentNames.append(arg.toObject().value(u"name").toString());
        }
        data.messages.append(message);
    }
    for (const QJsonValue& value : catalogue.value(u"locales").toArray()) {
        const QJsonObject l = value.toObject();
        CatalogueData::Locale locale{l.value(u"code").toString(), l.value(u"base").toString(), {}};
        if (locale.code != u"en") {
            const QJsonObject texts =
                readObject(dir + u"/locales/"_s + locale.code + u".json"_s).value(u"texts").toObject();
            for (auto it = texts.begin(); it != texts.end(); ++it) locale.texts.insert(it.key(), it.value().toString());
        }
        data.locales.append(locale);
    }
    return data;
}

} // namespace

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

QString CatalogueData::expected(const QString& code, const Message& message) const {
    if (code == u"en") return message.english;
    const Locale& own = locale(code);
    const QString text = own.texts.value(message.key);
    if (!text.isEmpty()) return text;
    return own.base.isEmpty() ? message.english : expected(own.base, message);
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
        out += arg >= 0 ? values.value(arg) : text.mid(open, close - open + 1);
        i = close + 1;
    }
    return out;
}
