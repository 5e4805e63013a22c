#pragma once

#include <QString>

// The Last.fm API key and secret the user entered.
struct LastFmCredentials {
    QString apiKey;
    QString apiSecret;

    bool operator==(const LastFmCredentials&) const = default;
};
