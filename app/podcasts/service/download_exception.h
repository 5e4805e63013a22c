#pragma once

#include <QString>

#include <stdexcept>

// A download that did not end with the episode's file; the text says why.
class DownloadException : public std::runtime_error {
public:
    explicit DownloadException(const QString& message)
        : std::runtime_error(message.toStdString()) {}
};

// The user or the page that owned the download stopped it.
class DownloadCancelledException : public DownloadException {
public:
    DownloadCancelledException() : DownloadException(QStringLiteral("Download cancelled")) {}
};

// A folder chosen for the downloads that cannot hold them.
class InvalidDownloadsDirectoryException : public DownloadException {
public:
    explicit InvalidDownloadsDirectoryException(const QString& error)
        : DownloadException(QStringLiteral("Selected directory is not valid: ") + error) {}
};
