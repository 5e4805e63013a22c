/*
 * Keeps a stack of routes and tells observers about each change to it. The changing methods share
 * one order: update the stack, drop the guards of the route that left, tell the observers, then
 * emit routesChanged, so listeners find the new stack in place. maybePop puts the guards' consent
 * in front of pop, whereas pop, removeRoute and the replacing methods do not ask them.
 */
#include "platform/router/navigator.h"

#include <algorithm>
#include <atomic>

namespace {
// One counter for all navigators, so an id from one stack does not match a route in another.
std::atomic<quint64> nextRouteId{1};
}

Navigator::Navigator(QString label, QList<NavigatorObserver*> observers, QObject* parent)
    : QObject(parent), label_(std::move(label)), observers_(std::move(observers)) {}

const Route* Navigator::top() const {
    return routes_.empty() ? nullptr : routes_.back().get();
}

const Route* Navigator::routeAt(int index) const {
    return index >= 0 && index < depth() ? routes_[size_t(index)].get() : nullptr;
}

const Route* Navigator::findRoute(quint64 id) const {
    return routeAt(indexOf(id));
}

int Navigator::indexOf(quint64 id) const {
    for (size_t i = 0; i < routes_.size(); ++i)
        if (routes_[i]->id == id) return int(i);
    return -1;
}

quint64 Navigator::adopt(Route& route) {
    route.id = nextRouteId++;
    return route.id;
}

template <typename F>
void Navigator::tell(F&& call) {
    // An observer may remove itself while being told.
    const QList<NavigatorObserver*> observers = observers_;
    // Walks the copy but checks the live list: an observer removed by an earlier one is skipped,
    // one added meanwhile waits for the next change.
    for (NavigatorObserver* o : observers)
        if (observers_.contains(o)) call(*o);
}

quint64 Navigator::push(Route route) {
    const quint64 id = adopt(route);
    // A shared pointer, not a raw one: the route stays alive for the observers even if one of them
    // changes the stack.
    auto previous = routes_.empty() ? nullptr : routes_.back();
    routes_.push_back(std::make_shared<const Route>(std::move(route)));
    auto pushed = routes_.back();
    tell([&](NavigatorObserver& o) { o.didPush(*pushed, previous.get()); });
    Q_EMIT routesChanged();
    return id;
}

quint64 Navigator::replaceTop(Route route) {
    if (routes_.empty()) return push(std::move(route));
    const quint64 id = adopt(route);
    auto old = routes_.back();
    routes_.back() = std::make_shared<const Route>(std::move(route));
    auto fresh = routes_.back();
    forgetGuards(old->id);
    tell([&](NavigatorObserver& o) { o.didReplace(fresh.get(), old.get()); });
    Q_EMIT routesChanged();
    return id;
}

quint64 Navigator::replaceFirst(Route route) {
    // On an empty stack observers get didPush instead of didReplace.
    if (routes_.empty()) return push(std::move(route));
    const quint64 id = adopt(route);
    auto old = routes_.front();
    routes_.front() = std::make_shared<const Route>(std::move(route));
    auto fresh = routes_.front();
    forgetGuards(old->id);
    tell([&](NavigatorObserver& o) { o.didReplace(fresh.get(), old.get()); });
    Q_EMIT routesChanged();
    return id;
}

void Navigator::pop() {
    if (!canPop()) return;
    auto popped = routes_.back();
    routes_.pop_back();
    forgetGuards(popped->id);
    // Read after the removal, so a route must be left; the canPop check above comes first for
    // this.
    auto newTop = routes_.back();
    tell([&](NavigatorObserver& o) { o.didPop(*popped, newTop.get()); });
    Q_EMIT routesChanged();
}

void Navigator::popUntilFirst() {
    while (canPop()) pop();
}

Navigator::PopResult Navigator::maybePop() {
    const Route* current = top();
    if (!current) return PopResult::bubbled;
    const quint64 id = current->id;
    // Copy: a guard may add or drop guards.
    std::vector<std::function<bool()>> checks;
    // Guards are asked even when the route cannot be popped; one whose owner is gone has no say.
    for (const Guard& g : guards_)
        if (g.routeId == id && g.owner) checks.push_back(g.allow);
    // The first refusal ends the round, later guards are not asked.
    for (const auto& allow : checks)
        if (!allow()) return PopResult::refused;
    // A guard may have changed the stack, so the pop goes ahead only if the route they were asked
    // about is still on top.
    if (!canPop() || !top() || top()->id != id) return PopResult::bubbled;
    pop();
    return PopResult::popped;
}

void Navigator::removeRoute(quint64 id) {
    const int index = indexOf(id);
    if (index < 0) return;
    auto removed = routes_[size_t(index)];
    routes_.erase(routes_.begin() + index);
    forgetGuards(id);
    // Erasing leaves lower indexes unchanged, so index - 1 is still the route beneath; null when
    // the bottom one went.
    auto below = index > 0 ? routes_[size_t(index - 1)] : nullptr;
    tell([&](NavigatorObserver& o) { o.didRemove(*removed, below.get()); });
    Q_EMIT routesChanged();
}

void Navigator::addPopGuard(quint64 routeId, QObject* owner, std::function<bool()> allow) {
    std::erase_if(guards_, [](const Guard& g) { return !g.owner; });
    guards_.push_back({routeId, owner, std::move(allow)});
}

void Navigator::forgetGuards(quint64 routeId) {
    std::erase_if(guards_, [routeId](const Guard& g) { return g.routeId == routeId || !g.owner; });
}

void Navigator::addObserver(NavigatorObserver* observer) {
    if (!observers_.contains(observer)) observers_.append(observer);
}

void Navigator::removeObserver(NavigatorObserver* observer) {
    observers_.removeAll(observer);
}
