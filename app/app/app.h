#pragma once

#include <QString>

#include <exception>

class QWidget;

// The application's entry point, started by the host once its platform plugins are
// registered.
class App {
public:
    static constexpr int imageCacheBytes = 41943040;  // 40 MiB
    static constexpr int imageCacheCount = 100;

    // Limits the image cache, sends uncaught view errors to the logger and shows the root
    // view inside the host's application view.
    static void main(QWidget* applicationView);

    // An exception that escaped an event handler.
    static void reportUncaughtError(std::exception_ptr error);
    // Routes Qt's warnings, critical and fatal messages to Logger::fe; the rest, and Logger's
    // own reports, go where they went before.
    static void installViewErrorHandler();
};
