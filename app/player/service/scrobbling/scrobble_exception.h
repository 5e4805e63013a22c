#pragma once

#include "platform/http_request_exception.h"

#include <QString>

#include <stdexcept>

// A failed call to a scrobbling service. The text names the service, the call and the
// service's own code and message, never an address, a body or a credential.
class ScrobbleException : public HttpRequestException {
public:
    ScrobbleException(QString service, QString method, int code, QString message, QString host = {},
                      QNetworkReply::NetworkError error = QNetworkReply::NoError)
        : HttpRequestException(describe(service, method, code, message), std::move(host), error),
          service_(std::move(service)),
          method_(std::move(method)),
          code_(code),
          message_(std::move(message)) {}

    const QString& service() const { return service_; }
    const QString& method() const { return method_; }
    // The service's error code, else the HTTP status, else 0.
    int code() const { return code_; }
    const QString& message() const { return message_; }

private:
    static QString describe(const QString& service, const QString& method, int code,
                            const QString& message) {
        QString text = service + u' ' + method + QStringLiteral(" failed");
        if (code != 0) text += u' ' + QString::number(code);
        if (!message.isEmpty()) text += QStringLiteral(": ") + message;
        return text;
    }

    QString service_;
    QString method_;
    int code_;
    QString message_;
};

// The Last.fm authorisation ended without a session.
class LastfmAuthorizationException : public std::runtime_error {
public:
    enum class Reason {
        timedOut,    // not approved in time
        superseded,  // a newer authorisation took over
        noBrowser,   // the approval page could not be opened
    };
    explicit LastfmAuthorizationException(Reason reason)
        : std::runtime_error(text(reason)), reason_(reason) {}
    Reason reason() const { return reason_; }

private:
    static const char* text(Reason reason) {
        switch (reason) {
            case Reason::timedOut:
                return "Last.fm was not authorised in time";
            case Reason::superseded:
                return "A newer Last.fm authorisation took over";
            case Reason::noBrowser:
                return "The Last.fm authorisation page could not be opened";
        }
        return "Last.fm authorisation failed";
    }
    Reason reason_;
};
