#pragma once

#include "local_audio/data/local_audio_exception.h"

// Why a tag edit was not saved. The view picks its localized text by kind; the message
// says which file and why, for the log.
class ChangeMetadataException : public LocalAudioException {
public:
    enum class Kind {
        noPath,             // a title without a file
        fileMissing,        // the file is gone
        notWritable,        // read-only file or folder, or no room to write
        unsupportedFormat,  // a file the tag writer cannot write
        noPictureSupport,   // the format holds no pictures
        pictureNotImage,    // bytes that are no image, or an image the format cannot hold
        pictureTooLarge,    // over kMaxPictureBytes
        pictureUnreadable,  // the chosen picture file cannot be read
        writeFailed,        // writing or replacing the file failed
        databaseFailed,     // the file was written, the library was not updated
    };

    ChangeMetadataException(Kind kind, const QString& message)
        : LocalAudioException(message), kind_(kind) {}

    Kind kind() const { return kind_; }

private:
    Kind kind_;
};
