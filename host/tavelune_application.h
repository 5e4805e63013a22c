#pragma once

#include <QApplication>

// The application object: its names and version, and a last stop for exceptions that escape
// an event handler (Qt would end the process), which go to the logger.
class TaveluneApplication : public QApplication {
    Q_OBJECT
public:
    TaveluneApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

    // The bundle-style identifier of the application.
    static QString identifier();
};
