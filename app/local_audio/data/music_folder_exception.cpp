/*
 * Words a music folder failure twice: in English for the exception's own message, fixed at
 * construction, and in the user's language on request. The reason, folder and detail are kept so
 * that the localized text can be built later with whichever table the caller passes.
 */
#include "local_audio/data/music_folder_exception.h"

#include "l10n/app_localizations.h"

using namespace Qt::StringLiterals;

namespace {

QString englishMessage(MusicFolderException::Reason reason, const QString& folder,
                       const QString& detail) {
    switch (reason) {
        case MusicFolderException::Reason::missing:
            return u"The music folder %1 does not exist; the library was left as it was."_s.arg(
                folder);
        case MusicFolderException::Reason::notAFolder:
            return u"The music folder %1 is not a folder; the library was left as it was."_s.arg(
                folder);
        case MusicFolderException::Reason::unreadable:
            // Both values go into one arg() call, so a folder name that itself contains "%2" is
            // not taken for a placeholder.
            return u"The music folder %1 cannot be read (%2); the library was left as it was."_s
                .arg(folder, detail);
        case MusicFolderException::Reason::changedDuringScan:
            break;
    }
    return u"The folder %1 changed while the library was read (%2); the library was left as it was."_s
        .arg(folder, detail);
}

}  // namespace

MusicFolderException::MusicFolderException(Reason reason, QString folder, QString detail)
    : LocalAudioException(englishMessage(reason, folder, detail)),
      reason_(reason),
      folder_(std::move(folder)),
      detail_(std::move(detail)) {}

MusicFolderException MusicFolderException::replaced(QString folder) {
    MusicFolderException e(Reason::changedDuringScan, std::move(folder),
                           u"replaced by another entry"_s);
    // Marks the detail as the fixed English phrase above, so that localizedMessage() swaps it for
    // the catalogue's wording; otherwise the detail is shown as it was given.
    e.replaced_ = true;
    return e;
}

QString MusicFolderException::localizedMessage(const AppLocalizations& l10n) const {
    switch (reason_) {
        case Reason::missing:
            return l10n.musicFolderMissing(folder_);
        case Reason::notAFolder:
            return l10n.musicFolderNotAFolder(folder_);
        case Reason::unreadable:
            return l10n.musicFolderUnreadable(folder_, detail_);
        case Reason::changedDuringScan:
            break;
    }
    return l10n.musicFolderChangedDuringScan(
        folder_, replaced_ ? l10n.folderReplacedByAnotherEntry() : detail_);
}
