#pragma once

#include <QString>
#include <QUrl>

// Opens web addresses in the browser. Addresses often come from feeds, stations and
// directories, so only http and https with a host are opened: a file:, javascript: or custom
// scheme from outside input would start a local handler instead of a web page.
class WebUrlOpener {
public:
    static bool isWebUrl(const QUrl& url);
    // Parses `text`, then opens it when it is a web address. False (and logged)
    // when it is not; whether the browser then loads it is left to the platform.
    static bool open(const QString& text);
    static bool open(const QUrl& url);
};
