#pragma once

#include "platform/router/navigator_observer.h"
#include "platform/router/route.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

// A stack of routes: the model behind a NavigatorView. It outlives the widgets that show
// it, so a rebuilt view shows the same stack. Used on the UI thread only.
class Navigator : public QObject {
    Q_OBJECT

public:
    enum class PopResult {
        popped,   // the top route was removed
        refused,  // a pop guard of the top route kept it
        bubbled,  // nothing to pop: the top route is the first one
    };

    explicit Navigator(QString label, QList<NavigatorObserver*> observers = {},
                       QObject* parent = nullptr);

    const QString& label() const { return label_; }
    int depth() const { return int(routes_.size()); }
    bool canPop() const { return routes_.size() > 1; }
    // The top route, or null when the stack is empty.
    const Route* top() const;
    const Route* routeAt(int index) const;
    const Route* findRoute(quint64 id) const;
    int indexOf(quint64 id) const;

    // Returns the id given to the route.
    quint64 push(Route route);
    // Replaces the top route (pushes onto an empty stack).
    quint64 replaceTop(Route route);
    // Replaces the first route, keeping what lies above it.
    quint64 replaceFirst(Route route);
    // Pops the top route without asking its guards; nothing at the first route.
    void pop();
    void popUntilFirst();
    // Pops the way that lets the top route refuse: its guards run first, also on the first
    // route (where nothing is popped even when they allow it).
    PopResult maybePop();
    // Takes a route out wherever it lies.
    void removeRoute(quint64 id);

    // `allow` decides whether a pop of the route may go ahead; it lasts while `owner` lives.
    void addPopGuard(quint64 routeId, QObject* owner, std::function<bool()> allow);

    void addObserver(NavigatorObserver* observer);
    void removeObserver(NavigatorObserver* observer);

Q_SIGNALS:
    // After every change of the stack, once the observers were told.
    void routesChanged();

private:
    struct Guard {
        quint64 routeId;
        QPointer<QObject> owner;
        std::function<bool()> allow;
    };

    quint64 adopt(Route& route);
    void forgetGuards(quint64 routeId);
    template <typename F>
    void tell(F&& call);

    QString label_;
    std::vector<std::shared_ptr<const Route>> routes_;
    std::vector<Guard> guards_;
    QList<NavigatorObserver*> observers_;
};
