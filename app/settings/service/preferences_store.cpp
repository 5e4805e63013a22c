#include "settings/service/preferences_store.h"

#include "platform/logger.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace {

bool readJson(QIODevice& device, QSettings::SettingsMap& map) {
    const QByteArray bytes = device.readAll();
    if (bytes.trimmed().isEmpty()) return true;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) return false;
    const QJsonObject object = doc.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QJsonValue v = it.value();
        if (v.isBool()) {
            map.insert(it.key(), v.toBool());
        } else if (v.isString()) {
            map.insert(it.key(), v.toString());
        } else if (v.isDouble()) {
            const double d = v.toDouble();
            const qint64 i = v.toInteger(qint64(d));
            map.insert(it.key(), double(i) == d ? QVariant(i) : QVariant(d));
        } else if (v.isArray()) {
            QStringList list;
            for (const QJsonValue& item : v.toArray()) list << item.toString();
            map.insert(it.key(), list);
        }
        // Anything else (null, objects) is not ours: dropped.
    }
    return true;
}

bool writeJson(QIODevice& device, const QSettings::SettingsMap& map) {
    QJsonObject object;
    for (auto it = map.begin(); it != map.end(); ++it) {
        const QVariant& v = it.value();
        switch (v.typeId()) {
            case QMetaType::Bool:
                object.insert(it.key(), v.toBool());
                break;
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
                object.insert(it.key(), v.toLongLong());
                break;
            case QMetaType::QString:
                object.insert(it.key(), v.toString());
                break;
            case QMetaType::QStringList:
                object.insert(it.key(), QJsonArray::fromStringList(v.toStringList()));
                break;
            default:
                return false;  // not a type we store: refuse the write
        }
    }
    return device.write(QJsonDocument(object).toJson(QJsonDocument::Indented)) >= 0;
}

}  // namespace

// Owns the QSettings on the writer thread.
class PreferencesStore::Writer {
public:
    explicit Writer(const QString& path)
        : path_(path), settings_(std::make_unique<QSettings>(path, jsonFormat())) {}

    QVariantMap readAll() {
        settings_->sync();
        if (settings_->status() == QSettings::FormatError) {
            // QSettings never overwrites a file it could not parse: keep the file aside
            // (nothing is lost) and start a new one.
            const QString aside =
                path_ + u".corrupt-"_s + QString::number(QDateTime::currentSecsSinceEpoch());
            const bool kept = QFile::rename(path_, aside);
            Logger::w(u"The preferences file could not be read and was "_s +
                          (kept ? u"kept as "_s + aside : u"left in place"_s) +
                          u"; starting with defaults"_s,
                      u"PreferencesStore"_s);
            settings_.reset();
            settings_ = std::make_unique<QSettings>(path_, jsonFormat());
            return {};
        }
        QVariantMap map;
        for (const QString& key : settings_->allKeys()) map.insert(key, settings_->value(key));
        return map;
    }

    bool write(const std::function<void(QSettings&)>& change) {
        // Emptied for good: see clear().
        if (cleared_) return true;
        change(*settings_);
        settings_->sync();
        const bool ok = settings_->status() == QSettings::NoError;
        // Nothing secret is stored here, but the file is the user's own.
        if (ok && QFile::exists(path_))
            QFile::setPermissions(path_, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        return ok;
    }

    bool clearForGood() {
        const bool ok = write([](QSettings& s) { s.clear(); });
        cleared_ = true;
        return ok;
    }

private:
    QString path_;
    std::unique_ptr<QSettings> settings_;
    bool cleared_ = false;
};

QSettings::Format PreferencesStore::jsonFormat() {
    static const QSettings::Format format =
        QSettings::registerFormat(u"json"_s, readJson, writeJson);
    return format;
}

QString PreferencesStore::defaultFilePath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           u"/tavelune/preferences.json"_s;
}

PreferencesStore::PreferencesStore(QString filePath, QVariantMap memory,
                                   std::unique_ptr<SingleThreadExecutor<Writer>> writer)
    : filePath_(std::move(filePath)), memory_(std::move(memory)), writer_(std::move(writer)) {}

PreferencesStore::~PreferencesStore() = default;

QCoro::Task<std::shared_ptr<PreferencesStore>> PreferencesStore::load(QString filePath) {
    jsonFormat();
    QDir().mkpath(QFileInfo(filePath).path());
    auto writer = std::make_unique<SingleThreadExecutor<Writer>>(
        [filePath]() { return std::make_unique<Writer>(filePath); }, u"PreferencesStore"_s);
    QVariantMap memory = co_await writer->run([](Writer& w) { return w.readAll(); });
    co_return std::shared_ptr<PreferencesStore>(
        new PreferencesStore(filePath, std::move(memory), std::move(writer)));
}

std::optional<QVariant> PreferencesStore::get(const QString& key) const {
    auto it = memory_.constFind(key);
    if (it == memory_.cend()) return std::nullopt;
    return *it;
}

bool PreferencesStore::isStorable(const QVariant& v) {
    switch (v.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::QString:
        case QMetaType::QStringList:
            return true;
        default:
            return false;
    }
}

QCoro::Task<bool> PreferencesStore::set(const QString& key, const QVariant& value) {
    if (!isStorable(value)) {
        // Refused before it reaches the file's writer, which would keep failing on it.
        return []() -> QCoro::Task<bool> { co_return false; }();
    }
    memory_.insert(key, value);
    ++writesStarted_;
    return writer_->run(
        [key, value](Writer& w) { return w.write([&](QSettings& s) { s.setValue(key, value); }); });
}

QCoro::Task<bool> PreferencesStore::remove(const QString& key) {
    memory_.remove(key);
    ++writesStarted_;
    return writer_->run([key](Writer& w) { return w.write([&](QSettings& s) { s.remove(key); }); });
}

// Only a full reset clears the store, and the application closes after it: what is written
// later in this run (a rescan ending, the window's size at the close) changes memory only,
// so that nothing stored outlives the reset. Writes run in order on the writer, so those
// started before the clear are cleared with the rest.
QCoro::Task<bool> PreferencesStore::clear() {
    memory_.clear();
    ++writesStarted_;
    return writer_->run([](Writer& w) { return w.clearForGood(); });
}
