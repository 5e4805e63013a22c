/*
 * Ties each tag of the editor to its label, its value in an Audio and its slot in a draft.
 * valueOf() reads a tag as text and capsule() writes it back as text, so the fields handle numbers
 * and words alike. marks() builds on valueOf() to compare the typed text, the opened title and the
 * last save.
 */
#include "local_audio/view/metadata/local_metadata_tile_type.h"

using namespace Qt::StringLiterals;

namespace LocalMetadataTileTypeX {

QList<LocalMetadataTileType> values() {
    using T = LocalMetadataTileType;
    return {T::title, T::album, T::artist, T::trackNumber, T::diskNumber, T::totalDisks, T::genre};
}

QString localize(LocalMetadataTileType type, const AppLocalizations& l10n) {
    switch (type) {
        case LocalMetadataTileType::title:
            return l10n.title();
        case LocalMetadataTileType::album:
            return l10n.album();
        case LocalMetadataTileType::artist:
            return l10n.artist();
        case LocalMetadataTileType::trackNumber:
            return l10n.trackNumber();
        case LocalMetadataTileType::diskNumber:
            return l10n.diskNumber();
        case LocalMetadataTileType::totalDisks:
            return l10n.totalDisks();
        case LocalMetadataTileType::genre:
            return l10n.genre();
    }
    return {};
}

QString name(LocalMetadataTileType type) {
    // Indexed by the enumerator's value, so this list must keep the order of the enum. An index
    // outside it yields an empty string after the prefix.
    static const QStringList names{u"title"_s,      u"album"_s,      u"artist"_s, u"trackNumber"_s,
                                   u"diskNumber"_s, u"totalDisks"_s, u"genre"_s};
    return u"LocalMetadataTileType."_s + names.value(int(type));
}

bool isNumber(LocalMetadataTileType type) {
    return type == LocalMetadataTileType::trackNumber ||
           type == LocalMetadataTileType::diskNumber || type == LocalMetadataTileType::totalDisks;
}

namespace {
std::optional<QString> metadataNumberText(const std::optional<qint64>& n) {
    // An absent number stays absent instead of becoming "0", so marks() can tell a missing value
    // from a real zero.
    if (!n) return std::nullopt;
    return QString::number(*n);
}
}  // namespace

std::optional<QString> valueOf(LocalMetadataTileType type, const Audio& audio) {
    switch (type) {
        case LocalMetadataTileType::title:
            return audio.title();
        case LocalMetadataTileType::album:
            return audio.album();
        case LocalMetadataTileType::artist:
            return audio.artist();
        case LocalMetadataTileType::trackNumber:
            return metadataNumberText(audio.trackNumber());
        // The enum's disk names map to the disc members here and in capsule(); both switches must
        // pair them the same way.
        case LocalMetadataTileType::diskNumber:
            return metadataNumberText(audio.discNumber());
        case LocalMetadataTileType::totalDisks:
            return metadataNumberText(audio.discTotal());
        case LocalMetadataTileType::genre:
            return audio.genre();
    }
    return std::nullopt;
}

// Numbers are passed on as typed, without parsing, so a half-typed number reaches the draft too.
ChangeMetadataCapsule capsule(LocalMetadataTileType type, const QString& text) {
    ChangeMetadataCapsule c;
    switch (type) {
        case LocalMetadataTileType::title:
            c.title = text;
            break;
        case LocalMetadataTileType::album:
            c.album = text;
            break;
        case LocalMetadataTileType::artist:
            c.artist = text;
            break;
        case LocalMetadataTileType::trackNumber:
            c.trackNumber = text;
            break;
        case LocalMetadataTileType::diskNumber:
            c.discNumber = text;
            break;
        case LocalMetadataTileType::totalDisks:
            c.discTotal = text;
            break;
        case LocalMetadataTileType::genre:
            c.genre = text;
            break;
    }
    return c;
}

LocalMetadataTileMarks marks(LocalMetadataTileType type, const Audio& audio, const QString& text,
                             const std::optional<Audio>& saved) {
    const std::optional<QString> before = valueOf(type, audio);
    LocalMetadataTileMarks m;
    // With "Blue" as the title's value, "Blues" counts as edited, but a cleared field does not. If
    // the title had no value, any non-empty text counts.
    m.edited = !text.isEmpty() && (!before || *before != text);
    // Track 3 saved as 4 sets this mark. A tag the title lacked when opened never sets it, even if
    // the save filled it.
    m.saved = saved && before && valueOf(type, *saved) != before;
    // The untouched text of a title without that number is no mistake of the user's.
    m.invalid = isNumber(type) && text != before.value_or(QString()) &&
                !ChangeMetadataCapsule::isValidNumber(text);
    return m;
}

}  // namespace LocalMetadataTileTypeX
