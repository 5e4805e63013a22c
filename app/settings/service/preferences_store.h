#pragma once

#include "platform/single_thread_executor.h"

#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

// The key-value preferences store: every key is loaded into memory once; reads answer
// from memory; a write changes memory at once and its task completes when the file has
// been written (true) or could not be (false). Writes go to the file one after
// another on a writer thread, so the last write started wins on disk as in memory.
//
// The file is QSettings in a JSON format of our own: an INI file turns booleans and
// numbers into text and drops empty lists across a restart. Stored types: bool,
// 64-bit integer, text, list of texts. Keys carry no prefix: the file is ours alone.
class PreferencesStore {
public:
    // Reads the file off the UI thread. A file that cannot be parsed is kept aside as
    // "<file>.corrupt" and the store starts empty.
    static QCoro::Task<std::shared_ptr<PreferencesStore>> load(
        QString filePath = defaultFilePath());
    static QString defaultFilePath();
    static QSettings::Format jsonFormat();

    ~PreferencesStore();

    std::optional<QVariant> get(const QString& key) const;
    bool contains(const QString& key) const { return memory_.contains(key); }
    QStringList keys() const { return memory_.keys(); }
    const QString& filePath() const { return filePath_; }
    // Writes started so far (for tests and diagnostics).
    int writesStarted() const { return writesStarted_; }

    // A value of another type than the four is refused (false) and not stored.
    QCoro::Task<bool> set(const QString& key, const QVariant& value);
    static bool isStorable(const QVariant& value);
    QCoro::Task<bool> remove(const QString& key);
    QCoro::Task<bool> clear();

    class Writer;

private:
    PreferencesStore(QString filePath, QVariantMap memory,
                     std::unique_ptr<SingleThreadExecutor<Writer>> writer);

    QString filePath_;
    QVariantMap memory_;
    int writesStarted_ = 0;
    std::unique_ptr<SingleThreadExecutor<Writer>> writer_;
};
