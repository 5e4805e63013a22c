#pragma once

#include "extensions/localized_error.h"
#include "local_audio/data/local_audio_exception.h"

#include <QString>

// The music folder as a whole could not be read, so the scan failed and the library was
// left as it was. `detail` is the system's reason, where there is one.
class MusicFolderException : public LocalAudioException, public LocalizedError {
public:
    enum class Reason { missing, notAFolder, unreadable, changedDuringScan };

    MusicFolderException(Reason reason, QString folder, QString detail = {});
    // changedDuringScan: the folder is now another entry (its reason worded in the catalogue).
    static MusicFolderException replaced(QString folder);

    Reason reason() const { return reason_; }
    // The folder the failure is about: the music folder, or one of its folders that changed.
    const QString& folder() const { return folder_; }
    QString localizedMessage(const AppLocalizations& l10n) const override;

private:
    Reason reason_;
    QString folder_;
    QString detail_;
    bool replaced_ = false;
};
