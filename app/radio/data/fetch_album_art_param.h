#pragma once

#include "radio/data/radio_options.h"

#include <QString>

#include <memory>

class QNetworkAccessManager;
class OnlineArtRequestQueue;

// What one cover-art lookup works on: copies only, so the lookup runs on after the service
// or the manager that started it is gone.
struct FetchAlbumArtParam {
    QString title;
    std::shared_ptr<QNetworkAccessManager> client;
    RadioOptions options;
    std::shared_ptr<OnlineArtRequestQueue> queue;
};
