#pragma once

#include <QWidget>

// The start-up screen, shown before the settings and the router exist: the window's own
// title bar above the logo and a progress indicator, or above the given body (the error of a
// failed start).
class SplashScreen : public QWidget {
    Q_OBJECT
public:
    explicit SplashScreen(QWidget* body = nullptr, QWidget* parent = nullptr);
    QWidget* body() const { return body_; }

    // The logo, drawn at its size on the splash: the application's icon.
    static QPixmap logo(int logicalSize, qreal devicePixelRatio);
    // The application's icon as a resource (the file installed for the desktop).
    static constexpr const char* iconResource = ":/app/icon.svg";
    static constexpr int logoSize = 250;

private:
    QWidget* body_ = nullptr;
};
