#pragma once

#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>
#include <utility>

// Text operations. Pure and thread-safe.
struct StringExtension {
    // First UTF-16 unit upper-cased, the rest lower-cased ("ROCK" -> "Rock").
    static QString capitalized(const QString& text);
    // capitalized on every piece between single spaces; runs of spaces are kept.
    static QString everyWordCapitalized(const QString& text);
    // "podcastIndexApiKey" -> "Podcast Index Api Key"; a leading capital gets a leading space.
    static QString camelToSentence(const QString& text);
    // A stream title split at " - " into (artist, title). Without a separator the whole text
    // is the first part and the second is absent; with exactly two separators everything
    // after the first stays in the second part; with more, the second piece alone.
    static std::pair<QString, std::optional<QString>> splitByDash(const QString& text);
    // Outside text cut to at most `maxChars` UTF-16 units, its middle replaced by "…" (a
    // path keeps its start and its file name). A label lays out what it holds in one go: a
    // megabyte of text blocks the window for seconds.
    static QString elided(const QString& text, qsizetype maxChars = maxLabelChars);
    // Lines for one label: each elided, at most `maxLines` of them (the first ones); the
    // count of those left out comes back in `left`.
    static QStringList firstLines(const QStringList& lines, qsizetype maxLines, qsizetype* left);
    // A text made safe to lay out in one label: at most `maxLabelLines` lines, each elided.
    static QString forLabel(const QString& text);
    static constexpr qsizetype maxLabelChars = 500;
    static constexpr qsizetype maxLabelLines = 12;
};

// Operations on texts from outside (feeds, saved state, release names).
struct NullableStringX {
    // The text content of an HTML fragment: references decoded, elements removed, text
    // nodes joined. Uses a full HTML5 parser; safe on worker threads. Absent stays absent.
    static QString unEscapeHtml(const QString& html);
    static std::optional<QString> unEscapeHtml(const std::optional<QString>& html);
    // A plain text with HTML character references decoded ("Tom &amp;amp; Jerry" read from
    // XML gives "Tom & Jerry"), everything else kept as it is: angle brackets are text here.
    // For names and titles where they enter from feeds and directories; decoding a decoded
    // text again changes nothing unless it holds a reference. Absent stays absent.
    static QString decodeHtmlReferences(const QString& text);
    static std::optional<QString> decodeHtmlReferences(const std::optional<QString>& text);
    // Reads "h:mm:ss.ffffff" (leading fields optional) as written by toDurationText; "null"
    // gives absent. Throws FormatException on a piece that is no number.
    static std::optional<std::chrono::microseconds> parsedDuration(const QString& text);
    // The writer of that form: hours unpadded, two-digit minutes and seconds, six-digit
    // fraction (0:03:07.250000).
    static QString toDurationText(std::chrono::microseconds duration);
    // "v1.2.3" -> 1 * 100000 + 2 * 1000 + 3. Throws FormatException on fewer than three
    // numbers or a piece that is no integer.
    static qint64 extendedVersion(const QString& text);
};
