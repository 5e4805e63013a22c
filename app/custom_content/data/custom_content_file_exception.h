#pragma once

#include "custom_content/data/custom_content_exception.h"
#include "extensions/localized_error.h"

// A file that could not be read or written for a reason of our own, worded in the user's
// language where it is shown: it may be thrown on a worker, where no catalogue is read.
class CustomContentFileException : public CustomContentException, public LocalizedError {
public:
    enum class Kind {
        noLongerExists,
        notARegularFile,
        tooLarge,
        noPlaylistEntry,
        invalidXml,
        // `detail`: the encoding the file declares.
        unsupportedEncoding,
        // `detail`: the element, as "<opml>".
        elementNotFound,
        // `detail`: one line per playlist file, its name and the system's reason.
        notWritten,
    };
    explicit CustomContentFileException(Kind kind, QString detail = {});

    Kind kind() const { return kind_; }
    QString localizedMessage(const AppLocalizations& l10n) const override;

private:
    Kind kind_;
    QString detail_;
};
