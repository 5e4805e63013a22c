#pragma once

#include "common/data/audio.h"

#include <QColor>
#include <QImage>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

class ServiceRegistry;
class StateScope;
class StreamTitleSource;

// What the player's views take from the library, radio and podcast features and from the
// shared images, plugged in once at start-up by whoever owns them. Each slot is optional:
// without it the view shows its plain fall-back (no button, the fall-back picture, no
// stream title) and a tap that needs it does nothing.
struct PlayerViewSlots {
    // The last transport control for a station (searches a similar station).
    std::function<QWidget*(const QColor& iconColor, bool active, QWidget* parent)>
        nextStationButton;
    // The heart of a local title and the star of a station, over the asking view's scope.
    std::function<QWidget*(StateScope& scope, const Audio& audio, const QColor& color,
                           QWidget* parent)>
        likeButton;
    std::function<QWidget*(StateScope& scope, const Audio& station, QWidget* parent)> starButton;
    // The album cover of a local title, `size` square, cover fit, with `fallBack` (taken over)
    // while there is none.
    std::function<QWidget*(qint64 albumId, int size, QWidget* fallBack, QWidget* parent)>
        localCover;
    // A remote picture, `size` square, cover fit, with `fallBack` (taken over) while it loads
    // or when it fails; `onLoaded` receives the decoded picture.
    std::function<QWidget*(StateScope& scope, const QString& url, int size, QWidget* fallBack,
                           std::function<void(const QImage&)> onLoaded, QWidget* parent)>
        remoteImage;
    // The cover-art address of a stream title (none when not found); nullopt result while
    // unknown is not distinguished: the picture keeps its fall-back until it answers.
    std::function<QCoro::Task<std::optional<QString>>(QString streamTitle)> onlineArt;
    // The stream title of the current station.
    std::shared_ptr<StreamTitleSource> streamTitle;
    // The library: whether it is loading, and the album id of an album and artist text.
    std::function<bool()> libraryLoading;
    // Looks in the asking view's registry.
    std::function<QCoro::Task<std::optional<qint64>>(ServiceRegistry& services, QString album,
                                                     QString artist)>
        findAlbumId;
    // The pages the title and artist open.
    std::function<QWidget*(qint64 albumId)> albumPage;
    std::function<QWidget*(const QString& artist)> artistPage;
    std::function<QWidget*(const QString& feedUrl)> podcastPage;
    std::function<QWidget*(const QString& uuid)> stationPage;
    // The full-window player's lyrics tab (the lyrics of the current title) and history tab
    // (the titles the stations announced).
    std::function<QWidget*(QWidget* parent)> lyricsViewer;
    std::function<QWidget*(QWidget* parent)> radioHistoryList;

    // The slots registered in `services` (the shell fills them at start-up), else empty ones.
    static const PlayerViewSlots& of(ServiceRegistry& services);
};
