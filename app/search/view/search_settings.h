#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QObject;

// The preferences the search controls read and write, through the settings managers of the
// root scope; without a settings service they read as unset and writes are skipped.
class SearchSettings {
public:
    static std::optional<bool> getBool(const QString& key);
    static QSet<QString> stringSet(const QString& key);
    static void setString(const QString& key, const QString& value);
    static void addToList(const QString& key, const QString& value);
    static void removeFromList(const QString& key, const QString& value);
    // Calls `onChange` with the list as a set each time it is written, while `owner` lives.
    static void watchSet(const QString& key, QObject* owner,
                         std::function<void(const QSet<QString>&)> onChange);
    static bool useVerdelTheme();
    static bool usePodcastIndex();
};
