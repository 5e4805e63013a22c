#pragma once

#include "common/data/setting.h"

#include <QString>
#include <QStringList>

// Every preference the application stores: its key, its type and the value its readers use
// while it is unset (false, 0 or empty unless given). The keys are what existing preference
// files hold; never rename one.
//
// A new setting is one line here. Read it with `settingsBoolManagerProvider(PreferenceKeys::x)`
// (or the Int, String, StringList families) or SettingsService, and apply the default with
// `PreferenceKeys::x.orDefault(stored)`; a stored switch is `PreferenceSwitch::tile`.
struct PreferenceKeys {
    static inline const Setting<QStringList> blockedIcyTitles{QStringLiteral("blockedIcyTitles")};
    static inline const Setting<qint64> customThemeColor{QStringLiteral("customThemeColor")};
    static inline const Setting<bool> dataSafeMode{QStringLiteral("dataSafeMode")};
    static inline const Setting<QString> directory{QStringLiteral("directory")};
    static inline const Setting<QString> directoryBookmark{QStringLiteral("directoryBookmark")};
    static inline const Setting<QString> downloadsBookmark{QStringLiteral("downloadsBookmark")};
    static inline const Setting<QString> downloadsCustomDir{QStringLiteral("downloadsCustomDir")};
    static inline const Setting<bool> enableLastFmScrobbling{
        QStringLiteral("enableLastFmScrobbling")};
    static inline const Setting<bool> enableListenBrainzScrobbling{
        QStringLiteral("enableListenBrainzScrobbling")};
    static inline const Setting<QStringList> favCountryCodes{QStringLiteral("favCountryCodes")};
    static inline const Setting<QStringList> favLanguageCodes{QStringLiteral("favLanguageCodes")};
    static inline const Setting<bool> groupAlbumsOnlyByAlbumName{
        QStringLiteral("groupAlbumsOnlyByAlbumName")};
    static inline const Setting<bool> hideCompletedEpisodes{
        QStringLiteral("hideCompletedEpisodes")};
    // Iconz (common, below this layer) applies the same default.
    static inline const Setting<qint64> iconSetIndex{QStringLiteral("iconSetIndex"), 1};
    static inline const Setting<QString> kPatchNotesDisposed{QStringLiteral("kPatchNotesDisposed")};
    static inline const Setting<QString> kSpecialNotesDisposed{
        QStringLiteral("kSpecialNotesDisposed")};
    static inline const Setting<QString> lastCountryCode{QStringLiteral("lastCountryCode")};
    static inline const Setting<QString> lastFmApiKey{QStringLiteral("lastFmApiKey")};
    static inline const Setting<QString> lastFmSecret{QStringLiteral("lastFmSecret")};
    static inline const Setting<QString> lastFmSessionKey{QStringLiteral("lastFmSessionKey")};
    static inline const Setting<QString> lastFmUsername{QStringLiteral("lastFmUsername")};
    static inline const Setting<QString> lastLanguageCode{QStringLiteral("lastLanguageCode")};
    static inline const Setting<qint64> lastScannedFilesCount{
        QStringLiteral("lastScannedFilesCount")};
    static inline const Setting<QString> listenBrainzApiKey{QStringLiteral("listenBrainzApiKey")};
    static inline const Setting<qint64> localAudioIndex{QStringLiteral("localAudioIndex")};
    static inline const Setting<bool> neverShowImportFails{QStringLiteral("neverShowImportFails")};
    static inline const Setting<QString> onlineLyricsSource{QStringLiteral("onlineLyricsSource"),
                                                            QStringLiteral("lrcLib")};
    static inline const Setting<qint64> playerExplorerTabIndex{
        QStringLiteral("playerExplorerTabIndex")};
    static inline const Setting<QString> podcastIndexApiKey{QStringLiteral("podcastIndexApiKey")};
    static inline const Setting<QString> podcastIndexApiSecret{
        QStringLiteral("podcastIndexApiSecret")};
    // Off while unset on the settings page; the window-size listener stores true at the first
    // start.
    static inline const Setting<bool> saveWindowSize{QStringLiteral("saveWindowSize")};
    // Unset, the router opens the search page (common/navigation decides, below this layer).
    static inline const Setting<QString> selectedPageId{QStringLiteral("selectedPageId")};
    static inline const Setting<QString> selectedSearchAudioType{
        QStringLiteral("selectedSearchAudioType"), QStringLiteral("podcast")};
    static inline const Setting<bool> showPositionDuration{QStringLiteral("showPositionDuration")};
    static inline const Setting<qint64> themeIndex{QStringLiteral("themeIndex")};
    static inline const Setting<bool> tryToFetchLyricsOnline{
        QStringLiteral("tryToFetchLyricsOnline"), true};
    static inline const Setting<bool> useCustomThemeColor{QStringLiteral("useCustomThemeColor")};
    static inline const Setting<bool> useMoreAnimations{QStringLiteral("useMoreAnimations")};
    // ThemeSelection (common, below this layer) applies the same default.
    static inline const Setting<bool> usePlayerColor{QStringLiteral("usePlayerColor"), true};
    static inline const Setting<bool> usePodcastIndex{QStringLiteral("usePodcastIndex")};
    static inline const Setting<bool> useVerdelTheme{QStringLiteral("useVerdelTheme")};
    static inline const Setting<bool> windowFullscreen{QStringLiteral("windowFullscreen")};
    static inline const Setting<qint64> windowHeight{QStringLiteral("windowHeight"), 820};
    static inline const Setting<bool> windowMaximized{QStringLiteral("windowMaximized")};
    static inline const Setting<qint64> windowWidth{QStringLiteral("windowWidth"), 950};

    // "backupSaved_" followed by the application version.
    static QString backupSaved(const QString& appVersion) {
        return QStringLiteral("backupSaved_") + appVersion;
    }
};
