#pragma once

#include "platform/router/navigator.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class QWidget;

// A location router with one nested shell: the root navigator holds the shell route (and
// overlays above it); the shell navigator holds the routed page of the current location at
// the bottom and the detail pages pushed over it. The router is a model: views come and
// go (a rebuild of the widget tree), the router and its stacks stay.
class AppRouter : public QObject {
    Q_OBJECT

public:
    // The routed page of a location (never "/", which redirects). Its name should be the
    // location's path, so that it never counts as a detail page.
    using PageResolver = std::function<Route(const QString& location)>;
    // The frame around the shell navigator; `shellView` is the widget that shows it.
    using ShellBuilder = std::function<QWidget*(AppRouter& router, QWidget* shellView)>;

    struct Config {
        QString initialLocation;
        QList<NavigatorObserver*> observers;
        PageResolver page;
        ShellBuilder shell;
        QString rootLabel = QStringLiteral("root");
        QString shellLabel = QStringLiteral("shell");
    };

    explicit AppRouter(Config config, QObject* parent = nullptr);

    // Replaces the shell's routed page with the page of `location` (a location beginning
    // with "/", optionally with a query); "/" is the initial location. Detail pages above
    // the routed page are dropped: going somewhere never stacks.
    void go(const QString& location);

    const QString& currentLocation() const { return location_; }
    const QString& initialLocation() const { return initialLocation_; }
    // The path part of a location: before "?" and "#".
    static QString pathOf(const QString& location);

    Navigator& root() { return *root_; }
    Navigator& shell() { return *shell_; }
    const Navigator& root() const { return *root_; }
    const Navigator& shell() const { return *shell_; }

    // The widget of the whole routed application: the root navigator's view.
    QWidget* createView(QWidget* parent = nullptr);

Q_SIGNALS:
    void locationChanged(const QString& location);

private:
    QString resolve(const QString& location) const;

    QString initialLocation_;
    QString location_;
    PageResolver page_;
    ShellBuilder shellBuilder_;
    Navigator* root_;
    Navigator* shell_;
};
