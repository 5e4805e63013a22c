#pragma once

#include <QMainWindow>

// The main window. It is not shown here: `App` shows it through the window-manager plugin
// once the window options are applied.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);

    // Installs the application view, registers the platform plugins and posts `App`'s entry
    // point to the event loop, so it runs after every registration.
    void start();
    QWidget* applicationView() const { return applicationView_; }

private:
    QWidget* applicationView_ = nullptr;
};
