#pragma once

#include "radio/data/fetch_album_art_param.h"
#include "radio/data/radio_options.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

class QNetworkAccessManager;
class OnlineArtRequestQueue;

// Finds a cover image for a stream title ("Artist - Song"): the first release of the first
// recording the recording search finds, then that release's first image in the archive.
// Built anew for every lookup; a lookup works on copies, so it may outlive its service.
class OnlineArtService {
public:
    static const QString tag;

    // `queue` paces the recording searches; the process shares one.
    OnlineArtService(std::shared_ptr<QNetworkAccessManager> client,
                     std::shared_ptr<OnlineArtRequestQueue> queue, RadioOptions options = {});

    // The image address, or none. Never fails: every failure is logged and gives none.
    QCoro::Task<std::optional<QString>> fetchAlbumArt(QString title);

    // The recording search's query: the song and the artist as phrases, joined by AND.
    static QString recordingQuery(const QString& artist, const QString& song);

    // What a lookup reads from an answer: the value, or none, or why the answer is unusable
    // (`fault` set). Pure, run on a worker thread.
    struct Reading {
        std::optional<QString> value;
        QString fault;
    };
    // The id of the first release of the first recording.
    static Reading releaseIdOf(const QByteArray& body);
    // The first image's first thumbnail in the answer's order, as https.
    static Reading thumbnailOf(const QByteArray& body);

private:
    static QCoro::Task<std::optional<QString>> fetchAlbumArtOnWorker(FetchAlbumArtParam param);
    static QCoro::Task<std::optional<QString>> fetchAlbumArtUrlFromReleaseId(
        FetchAlbumArtParam param, QString releaseId);
    static QByteArray userAgent(const RadioOptions& options);

    std::shared_ptr<QNetworkAccessManager> client_;
    std::shared_ptr<OnlineArtRequestQueue> queue_;
    RadioOptions options_;
};
