#pragma once

#include "common/data/audio.h"
#include "l10n/app_localizations.h"
#include "local_audio/data/change_metadata_capsule.h"

#include <QList>
#include <QString>

#include <optional>

// The seven tags the editor offers, in the order it shows them.
enum class LocalMetadataTileType {
    title,
    album,
    artist,
    trackNumber,
    diskNumber,
    totalDisks,
    genre
};

// How a field's button and frame look for its current text.
struct LocalMetadataTileMarks {
    bool edited = false;   // a non-empty text that differs from the title's value
    bool saved = false;    // the last save changed a value the title had
    bool invalid = false;  // a number field with typed text that is no whole number

    friend bool operator==(const LocalMetadataTileMarks&, const LocalMetadataTileMarks&) = default;
};

namespace LocalMetadataTileTypeX {
QList<LocalMetadataTileType> values();
QString localize(LocalMetadataTileType type, const AppLocalizations& l10n);
// "LocalMetadataTileType.title" and so on.
QString name(LocalMetadataTileType type);
bool isNumber(LocalMetadataTileType type);
// The title's value as the field shows it; absent when the title has none.
std::optional<QString> valueOf(LocalMetadataTileType type, const Audio& audio);
// A draft in which only this field is set.
ChangeMetadataCapsule capsule(LocalMetadataTileType type, const QString& text);
// `audio` is the title the dialog was opened with, `saved` the last save's result.
LocalMetadataTileMarks marks(LocalMetadataTileType type, const Audio& audio, const QString& text,
                             const std::optional<Audio>& saved);
}  // namespace LocalMetadataTileTypeX
