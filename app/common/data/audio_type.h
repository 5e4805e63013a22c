#pragma once

#include <QMetaType>
#include <QString>
#include <QStringView>

#include <optional>

// Which source a playable record comes from. The order is part of the persistent form.
enum class AudioType { local, radio, podcast };

// The persistent name: "local", "radio" or "podcast".
QString audioTypeName(AudioType type);
// Exact, case-sensitive lookup of a persistent name.
std::optional<AudioType> audioTypeFromName(QStringView name);
// "AudioType.radio": the diagnostic text form.
QString toDebugText(AudioType type);

Q_DECLARE_METATYPE(AudioType)
