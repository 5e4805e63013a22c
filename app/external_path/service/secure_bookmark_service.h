#pragma once

#include "platform/clock.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

class BookmarksPlugin;
class SettingsService;

// Keeps access to the folders the user chose across restarts: a bookmark of each chosen folder
// lives in the preferences as Base64 text and is resolved again at start. Failures are logged,
// never reported: a folder that stays unreadable shows up where it is read.
class SecureBookmarkService {
public:
    static const QString tag;
    static const QString directoryLabel;
    static const QString downloadsLabel;
    // How long one resolve may take before it counts as failed.
    static constexpr Millis resolveTimeout{3000};

    SecureBookmarkService(std::shared_ptr<SettingsService> settings,
                          std::shared_ptr<BookmarksPlugin> plugin);

    // Mints a bookmark of the folder at `path` and stores it under `settingsKey`. Never throws;
    // a failure stores nothing.
    QCoro::Task<void> saveBookmarkFor(QString path, QString settingsKey);
    // The music folder's bookmark, then the downloads folder's, one after the other.
    QCoro::Task<bool> restoreAllSavedBookmarks();
    // One kept bookmark: the resolved folder, or none when unset or not restored.
    QCoro::Task<std::optional<QString>> restoreBookmark(QString label, QString settingsKey);

    // Standard Base64 with padding, nothing else: the lenient decoder takes any garbage.
    static std::optional<QByteArray> decodeStrictly(const QString& text);

private:
    QCoro::Task<std::optional<QString>> restore(QString label, QString settingsKey);

    std::shared_ptr<SettingsService> settings_;
    std::shared_ptr<BookmarksPlugin> plugin_;
};
