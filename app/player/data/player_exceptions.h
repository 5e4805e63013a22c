#pragma once

#include <QString>

#include <stdexcept>

// Failures the player reports on its message stream; the shell tells them apart by type.
class PlayerException : public std::runtime_error {
public:
    explicit PlayerException(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

// Opening a media location took longer than the open time-out.
class PlayTimeoutException : public PlayerException {
public:
    PlayTimeoutException()
        : PlayerException(QStringLiteral("Failed to open media: Operation timed out")) {}
};

// An audio with no local path and no playable http or https URL.
class NoMediaSourceException : public PlayerException {
public:
    explicit NoMediaSourceException(const QString& title)
        : PlayerException(QStringLiteral("No valid media source found for audio: ") + title) {}
};

// An error text reported by the engine (a file that cannot be opened or decoded).
class PlayerEngineErrorException : public PlayerException {
public:
    using PlayerException::PlayerException;
};

// An audio the engine could not open, or that stopped through a failure: names the audio,
// and whether it came from the network or a file. The message is the engine's own text.
class AudioFailedException : public PlayerEngineErrorException {
public:
    AudioFailedException(const QString& engineText, const QString& title, bool remote)
        : PlayerEngineErrorException(engineText), title_(title), remote_(remote) {}
    const QString& title() const { return title_; }
    bool remote() const { return remote_; }

private:
    QString title_;
    bool remote_;
};

// The saved player state or the podcast positions could not be read or written.
class PlayerStateException : public PlayerException {
public:
    using PlayerException::PlayerException;
};
