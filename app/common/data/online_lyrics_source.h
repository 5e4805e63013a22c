#pragma once

#include <QString>

#include <optional>

class AppLocalizations;

// The online lyrics sources the settings page offers. The setting keeps the value's name.
enum class OnlineLyricsSource { lrcLib };

QString onlineLyricsSourceName(OnlineLyricsSource source);
std::optional<OnlineLyricsSource> onlineLyricsSourceFromName(const QString& name);
QString localize(OnlineLyricsSource source, const AppLocalizations& l10n);
