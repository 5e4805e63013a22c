/*
 * Words each failure kind twice: in English, fixed at construction as the what() text, and in the
 * user's language, picked from the catalogue passed to localizedMessage when the failure is shown.
 * Both switches leave notWritten to the return after them, so a new kind needs a case in both, or
 * it would read as files not written.
 */
#include "custom_content/data/custom_content_file_exception.h"

#include "l10n/app_localizations.h"

using namespace Qt::StringLiterals;

namespace {

// The English text, for the log and what().
QString customContentFileText(CustomContentFileException::Kind kind, const QString& detail) {
    using Kind = CustomContentFileException::Kind;
    switch (kind) {
        case Kind::noLongerExists:
            return u"The file no longer exists"_s;
        case Kind::notARegularFile:
            return u"Not a regular file"_s;
        case Kind::tooLarge:
            return u"The file is too large"_s;
        case Kind::noPlaylistEntry:
            return u"No entry found"_s;
        case Kind::invalidXml:
            return u"Invalid XML input"_s;
        case Kind::unsupportedEncoding:
            return u"Unsupported encoding: "_s + detail;
        case Kind::elementNotFound:
            return detail + u" element not found"_s;
        case Kind::notWritten:
            break;
    }
    return u"Not written:\n"_s + detail;
}

}  // namespace

// The base is initialised before the members, so the English text is built from `detail` before it
// is moved into detail_, where localizedMessage needs it.
CustomContentFileException::CustomContentFileException(Kind kind, QString detail)
    : CustomContentException(customContentFileText(kind, detail)),
      kind_(kind),
      detail_(std::move(detail)) {}

QString CustomContentFileException::localizedMessage(const AppLocalizations& l10n) const {
    switch (kind_) {
        case Kind::noLongerExists:
            return l10n.fileNoLongerExists();
        case Kind::notARegularFile:
            return l10n.notARegularFile();
        case Kind::tooLarge:
            return l10n.fileTooLarge();
        case Kind::noPlaylistEntry:
            return l10n.noPlaylistEntryFound();
        case Kind::invalidXml:
            return l10n.invalidXmlInput();
        case Kind::unsupportedEncoding:
            return l10n.unsupportedEncoding(detail_);
        case Kind::elementNotFound:
            return l10n.xmlElementNotFound(detail_);
        case Kind::notWritten:
            break;
    }
    // The detail holds one line per file, so it starts on a line of its own.
    return l10n.playlistFilesNotWritten() + u'\n' + detail_;
}
