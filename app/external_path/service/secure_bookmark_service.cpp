/*
 * Turns folder bookmarks into Base64 preferences and back into folder access. Saving mints a
 * bookmark through the plugin and writes its text; restoring reads the text, checks it, has the
 * plugin resolve it within a time limit and writes back a refreshed bookmark if one came. Inner
 * steps signal failure by throwing, and the public coroutines catch and log it, so callers see
 * only a missing result.
 */
#include "external_path/service/secure_bookmark_service.h"

#include "common/data/preference_keys.h"
#include "extensions/platform_x.h"
#include "external_path/service/secure_bookmark_exception.h"
#include "platform/async.h"
#include "platform/logger.h"
#include "platform/plugins/bookmarks_plugin.h"
#include "settings/service/settings_service.h"

#include <exception>

using namespace Qt::StringLiterals;

const QString SecureBookmarkService::tag = u"SecureBookmarkService"_s;
const QString SecureBookmarkService::directoryLabel = u"tavelune_local_audio"_s;
const QString SecureBookmarkService::downloadsLabel = u"tavelune_downloads"_s;

namespace {
QString base64Text(const QByteArray& bytes) {
    return QString::fromLatin1(bytes.toBase64());
}
}  // namespace

// The plugin may be null: both saving and restoring test it before use and treat its absence as an
// ordinary logged failure. The settings pointer is used without a test.
SecureBookmarkService::SecureBookmarkService(std::shared_ptr<SettingsService> settings,
                                             std::shared_ptr<BookmarksPlugin> plugin)
    : settings_(std::move(settings)), plugin_(std::move(plugin)) {}

// Decodes, then encodes again and compares, which catches what the decoder lets through. "QQ=="
// gives the byte 0x41 and passes; "QQ" lacks its padding and "QR==" carries a stray bit, and since
// both would encode back to "QQ==", both are refused.
std::optional<QByteArray> SecureBookmarkService::decodeStrictly(const QString& text) {
    const QByteArray ascii = text.toLatin1();
    // Anything outside ASCII becomes a byte the decoder refuses.
    auto decoded = QByteArray::fromBase64Encoding(ascii, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) return std::nullopt;
    // Only the canonical text: padding present, no white space, no stray bits in the last group.
    if (decoded.decoded.toBase64() != ascii) return std::nullopt;
    return std::move(decoded.decoded);
}

QCoro::Task<void> SecureBookmarkService::saveBookmarkFor(QString path, QString settingsKey) {
    if (PlatformX::isTest()) co_return;
    try {
        // Thrown inside the try, so this and a refused write below end in the same log entry as a
        // plugin error.
        if (!plugin_) throw SecureBookmarkException(u"no bookmarks plugin"_s);
        auto minting = plugin_->mint(path);
        const MintedBookmark minted = co_await std::move(minting);
        const QString text = base64Text(minted.bookmark);
        auto storing = settings_->setValue(settingsKey, text);
        if (!co_await std::move(storing))
            throw SecureBookmarkException(u"the preferences could not be written"_s);
        Logger::i(
            u"Saved macOS security-scoped bookmark for "_s + path + u" under "_s + settingsKey,
            tag);
    } catch (...) {
        const auto error = std::current_exception();
        Logger::e(u"Failed to save security-scoped bookmark for "_s + path + u": "_s +
                      Logger::describe(error),
                  tag);
    }
}

// True means that both attempts are over, not that either folder was restored: the two results are
// dropped, and failures appear only in the log.
QCoro::Task<bool> SecureBookmarkService::restoreAllSavedBookmarks() {
    if (PlatformX::isTest()) co_return true;
    auto music = restoreBookmark(directoryLabel, PreferenceKeys::directoryBookmark);
    co_await std::move(music);
    // A QCoro task starts running when it is called, so this one is created only after the first
    // has finished; creating both up front would let them overlap.
    auto downloads = restoreBookmark(downloadsLabel, PreferenceKeys::downloadsBookmark);
    co_await std::move(downloads);
    co_return true;
}

QCoro::Task<std::optional<QString>> SecureBookmarkService::restoreBookmark(QString label,
                                                                           QString settingsKey) {
    try {
        auto restoring = restore(label, settingsKey);
        // Awaited inside the try because an exception from restore() surfaces at the co_await;
        // returning the task unawaited would bypass the handler.
        co_return co_await std::move(restoring);
    } catch (...) {
        const auto error = std::current_exception();
        Logger::e(u"Failed to restore security-scoped bookmark for "_s + label + u": "_s +
                      Logger::describe(error),
                  tag);
        co_return std::nullopt;
    }
}

QCoro::Task<std::optional<QString>> SecureBookmarkService::restore(QString label,
                                                                   QString settingsKey) {
    const std::optional<QString> text = settings_->getString(settingsKey);
    // A bookmark that was never saved is no failure, so it ends here without a log entry.
    if (!text || text->isEmpty()) co_return std::nullopt;
    const std::optional<QByteArray> bookmark = decodeStrictly(*text);
    if (!bookmark) throw SecureBookmarkException(u"the kept bookmark is not Base64 text"_s);
    if (!plugin_) throw SecureBookmarkException(u"no bookmarks plugin"_s);

    // The error for a resolve that exceeds the limit; 3000 ms gives "no answer within 3 seconds".
    const SecureBookmarkException late(
        u"no answer within "_s + QString::number(resolveTimeout.count() / 1000) + u" seconds"_s);
    auto resolving = plugin_->resolve(label, *bookmark);
    auto bounded = withTimeout(std::move(resolving), resolveTimeout, late);
    const ResolvedBookmark resolved = co_await std::move(bounded);
    // A refreshed bookmark must come exactly when the old one is stale. The two flags differ in
    // both broken cases, and the message tells which one it was.
    if (resolved.stale != resolved.refreshed.has_value())
        throw SecureBookmarkException(resolved.stale ? u"a stale bookmark came back unrefreshed"_s
                                                     : u"a refreshed bookmark came back unstale"_s);
    Logger::i(u"Restored macOS security-scoped access for "_s + label + u": "_s + resolved.path,
              tag);
    // Replaces the stale text under the same key, so the next start resolves the new bookmark.
    if (resolved.refreshed) {
        auto storing = settings_->setValue(settingsKey, base64Text(*resolved.refreshed));
        co_await std::move(storing);
    }
    co_return resolved.path;
}
