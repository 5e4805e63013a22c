#pragma once

#include <QWidget>

#include <exception>
#include <functional>

class ServiceRegistry;

// The failure display of a page: the error's localized message and, when a retry is offered,
// a reconnect button, a report button and optionally a button that closes the application.
// Logs the error each time it is built.
class ErrorBody : public QWidget {
    Q_OBJECT
public:
    // The close button asks `services` for its Quitter.
    ErrorBody(ServiceRegistry& services, std::exception_ptr error, QString stackTrace = {},
              std::function<void()> onRetry = {}, bool addQuitButton = false,
              QWidget* parent = nullptr);

    QString messageText() const { return message_; }
    QList<QWidget*> buttons() const { return buttons_; }

    // What the close button does, looked up in the given registry when it is clicked;
    // without one it exits the application.
    struct Quitter {
        std::function<void()> quit;
    };

private:
    QString message_;
    QList<QWidget*> buttons_;
};
