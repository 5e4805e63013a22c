/*
 * Gathers the strings that preferences are stored under and the fallbacks for keys whose absence
 * does not mean false, 0, empty or none. The strings are the names in the saved file, so changing
 * one leaves the value saved under the old name unread. A fallback bears the same name as its key,
 * but nothing in the code ties the two together: a reader has to pick both, and a renamed key
 * needs its fallback renamed by hand.
 */
#pragma once

#include <QString>

// The keys of the preferences store. Readers apply their own defaults (PreferenceDefaults).
struct PreferenceKeys {
    // Being static inline, each string has a single definition for the whole program, however many
    // files include this header.
    static inline const QString blockedIcyTitles = QStringLiteral("blockedIcyTitles");
    static inline const QString customThemeColor = QStringLiteral("customThemeColor");
    static inline const QString dataSafeMode = QStringLiteral("dataSafeMode");
    // QSettings treats only a slash as a group separator, so removing this key leaves
    // directoryBookmark stored although the names share a beginning.
    static inline const QString directory = QStringLiteral("directory");
    static inline const QString directoryBookmark = QStringLiteral("directoryBookmark");
    static inline const QString downloadsBookmark = QStringLiteral("downloadsBookmark");
    static inline const QString downloadsCustomDir = QStringLiteral("downloadsCustomDir");
    static inline const QString enableLastFmScrobbling = QStringLiteral("enableLastFmScrobbling");
    static inline const QString enableListenBrainzScrobbling =
        QStringLiteral("enableListenBrainzScrobbling");
    static inline const QString favCountryCodes = QStringLiteral("favCountryCodes");
    static inline const QString favLanguageCodes = QStringLiteral("favLanguageCodes");
    static inline const QString groupAlbumsOnlyByAlbumName =
        QStringLiteral("groupAlbumsOnlyByAlbumName");
    static inline const QString hideCompletedEpisodes = QStringLiteral("hideCompletedEpisodes");
    // The fallback is 1, so an absent key and a stored 0 mean different things.
    static inline const QString iconSetIndex = QStringLiteral("iconSetIndex");
    // The leading k is part of the stored name, here and in the next key, and must stay for saved
    // values to be found.
    static inline const QString kPatchNotesDisposed = QStringLiteral("kPatchNotesDisposed");
    static inline const QString kSpecialNotesDisposed = QStringLiteral("kSpecialNotesDisposed");
    static inline const QString lastCountryCode = QStringLiteral("lastCountryCode");
    static inline const QString lastFmApiKey = QStringLiteral("lastFmApiKey");
    static inline const QString lastFmSecret = QStringLiteral("lastFmSecret");
    static inline const QString lastFmSessionKey = QStringLiteral("lastFmSessionKey");
    static inline const QString lastFmUsername = QStringLiteral("lastFmUsername");
    static inline const QString lastLanguageCode = QStringLiteral("lastLanguageCode");
    static inline const QString lastScannedFilesCount = QStringLiteral("lastScannedFilesCount");
    static inline const QString listenBrainzApiKey = QStringLiteral("listenBrainzApiKey");
    // The lyrics service's address; tests point it at a loopback server.
    static inline const QString lrcLibBaseUrl = QStringLiteral("lrcLibBaseUrl");
    static inline const QString localAudioIndex = QStringLiteral("localAudioIndex");
    static inline const QString neverShowImportFails = QStringLiteral("neverShowImportFails");
    static inline const QString onlineLyricsSource = QStringLiteral("onlineLyricsSource");
    static inline const QString playerExplorerTabIndex = QStringLiteral("playerExplorerTabIndex");
    static inline const QString podcastIndexApiKey = QStringLiteral("podcastIndexApiKey");
    static inline const QString podcastIndexApiSecret = QStringLiteral("podcastIndexApiSecret");
    static inline const QString saveWindowSize = QStringLiteral("saveWindowSize");
    static inline const QString selectedPageId = QStringLiteral("selectedPageId");
    static inline const QString selectedSearchAudioType = QStringLiteral("selectedSearchAudioType");
    static inline const QString showPositionDuration = QStringLiteral("showPositionDuration");
    // There is no fallback below for this key, so absent counts as 0, unlike iconSetIndex.
    static inline const QString themeIndex = QStringLiteral("themeIndex");
    // The fallback is true: a reader that used false for an absent key would switch this off for
    // everyone who never set it.
    static inline const QString tryToFetchLyricsOnline = QStringLiteral("tryToFetchLyricsOnline");
    static inline const QString useCustomThemeColor = QStringLiteral("useCustomThemeColor");
    static inline const QString useMoreAnimations = QStringLiteral("useMoreAnimations");
    static inline const QString usePlayerColor = QStringLiteral("usePlayerColor");
    static inline const QString usePodcastIndex = QStringLiteral("usePodcastIndex");
    static inline const QString useVerdelTheme = QStringLiteral("useVerdelTheme");
    static inline const QString windowFullscreen = QStringLiteral("windowFullscreen");
    static inline const QString windowHeight = QStringLiteral("windowHeight");
    static inline const QString windowMaximized = QStringLiteral("windowMaximized");
    // Width and height are separate keys, so one can be stored while the other is absent; each
    // then needs its own fallback.
    static inline const QString windowWidth = QStringLiteral("windowWidth");

    // "backupSaved_" followed by the application version.
    static QString backupSaved(const QString& appVersion) {
        // Version 2.1.0 gives "backupSaved_2.1.0", so a value saved under one version is not found
        // under the next.
        return QStringLiteral("backupSaved_") + appVersion;
    }
};

// The defaults readers apply where the default is not false, 0, empty or none.
struct PreferenceDefaults {
    // Used with the height below when neither is stored, which gives 950 by 820.
    static constexpr int windowWidth = 950;
    static constexpr int windowHeight = 820;
    static constexpr int iconSetIndex = 1;
    // A boolean key with no entry in this struct, such as saveWindowSize, counts as false when
    // absent.
    static constexpr bool tryToFetchLyricsOnline = true;
    static constexpr bool usePlayerColor = true;
    // This is a value, not a key: it has to match an id that the reader of selectedPageId
    // recognises.
    static inline const QString selectedPageId = QStringLiteral("searchPageId");
    static inline const QString selectedSearchAudioType = QStringLiteral("podcast");
    static inline const QString onlineLyricsSource = QStringLiteral("lrcLib");
    // It has no trailing slash, so a path appended to it must begin with one.
    static inline const QString lrcLibBaseUrl = QStringLiteral("https://lrclib.net");
};
