/*
 * Answers typed reads and writes by key, sending credential keys to the secure store and the
 * others to the preferences store. Readers are synchronous while the secure store is not, so init
 * copies the credentials into a memory cache that the readers consult; it has to finish before
 * they are complete, which create sees to. A credential write reaches the cache only after the
 * secure store has accepted it.
 */
#include "settings/service/settings_service.h"

#include "common/data/preference_keys.h"
#include "platform/logger.h"
#include "platform/standard_dirs.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace {
const QString tag = u"SettingsService"_s;

// Doubles and booleans are left out, so that neither is taken for an integer.
bool isInteger(const QVariant& v) {
    switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Long:
        case QMetaType::ULong:
            return true;
        default:
            return false;
    }
}
}  // namespace

SettingsService::SettingsService(std::shared_ptr<PreferencesStore> store,
                                 std::shared_ptr<SecureStore> secureStore)
    : store_(std::move(store)), secure_(std::move(secureStore)) {}

QCoro::Task<std::shared_ptr<SettingsService>> SettingsService::create(
    std::shared_ptr<PreferencesStore> store, std::shared_ptr<SecureStore> secureStore) {
    auto service = std::make_shared<SettingsService>(std::move(store), std::move(secureStore));
    co_await service->init();
    co_return service;
}

const QStringList& SettingsService::credentialKeys() {
    static const QStringList keys{
        PreferenceKeys::podcastIndexApiKey, PreferenceKeys::podcastIndexApiSecret,
        PreferenceKeys::lastFmApiKey,       PreferenceKeys::lastFmSecret,
        PreferenceKeys::lastFmSessionKey,   PreferenceKeys::listenBrainzApiKey};
    return keys;
}

// Each key has its own try block, so one that fails is logged and the others are still loaded.
QCoro::Task<void> SettingsService::init() {
    for (const QString& key : credentialKeys()) {
        try {
            const auto plain = store_->get(key);
            if (plain && plain->typeId() == QMetaType::QString) {
                // Left in the clear by an older version: move it.
                co_await secure_->write(key, plain->toString());
                // Reached only when the secure write did not throw. The copy in the preferences is
                // removed after that, so at each moment at least one store holds the value.
                credentials_.insert(key, plain->toString());
                if (!co_await store_->remove(key))
                    Logger::w(u"Could not remove the credential "_s + key +
                                  u" from the preferences file"_s,
                              tag);
                continue;
            }
            if (auto secret = co_await secure_->read(key)) credentials_.insert(key, *secret);
        } catch (const SecureStoreException& e) {
            // Nothing is lost: a value still in the file stays readable from there.
            Logger::w(u"Credential "_s + key + u" not loaded: "_s + e.message(), tag);
        }
    }
}

// A credential missing from the cache is looked up in the preferences, which keeps a value
// readable that init could not move.
std::optional<QVariant> SettingsService::value(const QString& key) const {
    if (isCredentialKey(key)) {
        auto it = credentials_.constFind(key);
        if (it != credentials_.cend()) return QVariant(*it);
    }
    return store_->get(key);
}

std::optional<bool> SettingsService::getBool(const QString& key) const {
    const auto v = value(key);
    // The type must match exactly and nothing is converted: a stored text "true" gives nullopt
    // here, not true.
    if (!v || v->typeId() != QMetaType::Bool) return std::nullopt;
    return v->toBool();
}

std::optional<qint64> SettingsService::getInt(const QString& key) const {
    const auto v = value(key);
    if (!v || !isInteger(*v)) return std::nullopt;
    return v->toLongLong();
}

std::optional<QString> SettingsService::getString(const QString& key) const {
    const auto v = value(key);
    if (!v || v->typeId() != QMetaType::QString) return std::nullopt;
    return v->toString();
}

std::optional<QStringList> SettingsService::getStringList(const QString& key) const {
    const auto v = value(key);
    if (!v || v->typeId() != QMetaType::QStringList) return std::nullopt;
    return v->toStringList();
}

// First brings the value to one of the four stored types, then picks the store by key. An
// unsupported type throws before anything is written.
QCoro::Task<bool> SettingsService::setValue(QString key, QVariant value) {
    QVariant stored;
    if (value.typeId() == QMetaType::Bool || value.typeId() == QMetaType::QString) {
        stored = value;
    } else if (isInteger(value)) {
        // Integers of every width are widened to the one kind the preferences keep: an int 5
        // becomes a 64-bit 5.
        stored = QVariant(value.toLongLong());
    } else if (value.typeId() == QMetaType::QStringList) {
        stored = value;
    } else {
        // An invalid QVariant has no useful type name, so the message says "Null".
        throw UnsupportedValueTypeException(value.isValid() ? QString::fromLatin1(value.typeName())
                                                            : u"Null"_s);
    }

    if (isCredentialKey(key)) {
        // The secure store and the cache hold texts only, so a number or boolean under a
        // credential key is refused.
        if (stored.typeId() != QMetaType::QString)
            throw UnsupportedValueTypeException(QString::fromLatin1(value.typeName()));
        try {
            co_await secure_->write(key, stored.toString());
        } catch (const SecureStoreException& e) {
            Logger::e(u"Could not store the credential "_s + key + u": "_s + e.message(), tag);
            throw;
        }
        // Comes after the secure write, so a failed write leaves the former credential readable.
        credentials_.insert(key, stored.toString());
        if (store_->contains(key)) co_await store_->remove(key);
        co_return true;
    }

    try {
        // Awaited inside the try block, because an exception from the task surfaces at the
        // co_await and could not be caught here otherwise.
        co_return co_await store_->set(key, stored);
    } catch (const std::exception& e) {
        Logger::e(e, tag);
        throw;
    }
}

QCoro::Task<std::optional<QString>> SettingsService::downloadsDirOrDefault() {
    if (auto custom = getString(PreferenceKeys::downloadsCustomDir)) co_return custom;
    const auto downloads = StandardDirs::instance().downloads();
    if (!downloads || downloads->isEmpty()) co_return std::nullopt;
    // A downloads folder of "/home/me/Downloads" gives "/home/me/Downloads/tavelune". Only the
    // path is formed; the folder is not created here.
    co_return QDir(*downloads).filePath(u"tavelune"_s);
}

// The cache is emptied before the first wait, so readers stop seeing cached credentials at once. A
// secure store failure on one key does not stop the removal of the others, but makes the result
// false.
QCoro::Task<bool> SettingsService::wipeAllSettings() {
    credentials_.clear();
    bool ok = co_await store_->clear();
    for (const QString& key : credentialKeys()) {
        try {
            co_await secure_->remove(key);
        } catch (const SecureStoreException& e) {
            Logger::e(u"Could not remove the credential "_s + key + u": "_s + e.message(), tag);
            ok = false;
        }
    }
    co_return ok;
}
