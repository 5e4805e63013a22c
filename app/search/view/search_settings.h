#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QObject;
class StateScope;

// The preferences the search controls read and write, through the settings managers of the
// scope; without a settings service in its registry they read as unset and writes are skipped.
class SearchSettings {
public:
    static std::optional<bool> getBool(StateScope& scope, const QString& key);
    static QSet<QString> stringSet(StateScope& scope, const QString& key);
    static void setString(StateScope& scope, const QString& key, const QString& value);
    static void addToList(StateScope& scope, const QString& key, const QString& value);
    static void removeFromList(StateScope& scope, const QString& key, const QString& value);
    // Calls `onChange` with the list as a set each time it is written, while `owner` lives.
    static void watchSet(StateScope& scope, const QString& key, QObject* owner,
                         std::function<void(const QSet<QString>&)> onChange);
    static bool useVerdelTheme(StateScope& scope);
    static bool usePodcastIndex(StateScope& scope);
};
