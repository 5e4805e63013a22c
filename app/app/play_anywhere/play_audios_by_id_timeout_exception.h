#pragma once

#include <QString>

#include <stdexcept>

// Finding the audios of a page took too long; nothing was started.
class PlayAudiosByIdTimeoutException : public std::runtime_error {
public:
    explicit PlayAudiosByIdTimeoutException(const QString& pageId)
        : std::runtime_error(
              (QStringLiteral("PlayAudiosByIdTimeoutException: ") + pageId).toStdString()),
          pageId_(pageId) {}

    const QString& pageId() const { return pageId_; }

private:
    QString pageId_;
};
