#include "platform/router/app_router.h"

#include "platform/router/navigator_view.h"

using namespace Qt::StringLiterals;

AppRouter::AppRouter(Config config, QObject* parent)
    : QObject(parent),
      initialLocation_(config.initialLocation.isEmpty() ? u"/"_s : config.initialLocation),
      page_(std::move(config.page)),
      shellBuilder_(std::move(config.shell)),
      root_(new Navigator(config.rootLabel, config.observers, this)),
      shell_(new Navigator(config.shellLabel, config.observers, this)) {
    location_ = resolve(initialLocation_);
    Route shellRoute;
    shellRoute.name = u"/"_s;
    shellRoute.key = config.shellLabel;
    shellRoute.build = [this]() -> QWidget* {
        auto* shellView = new NavigatorView(shell_);
        if (!shellBuilder_) return shellView;
        return shellBuilder_(*this, shellView);
    };
    root_->push(std::move(shellRoute));
    shell_->push(page_(location_));
}

QString AppRouter::pathOf(const QString& location) {
    qsizetype end = location.size();
    const qsizetype q = location.indexOf(u'?');
    const qsizetype h = location.indexOf(u'#');
    if (q >= 0) end = q;
    if (h >= 0 && h < end) end = h;
    return location.left(end);
}

QString AppRouter::resolve(const QString& location) const {
    QString target = location.isEmpty() ? u"/"_s : location;
    // "/" has no page of its own. An initial location of "/" stays as it is, without looping.
    if (pathOf(target) == u"/"_s) target = initialLocation_;
    return target;
}

void AppRouter::go(const QString& location) {
    const QString target = resolve(location);
    // The new location first, so observers of the removals below already see it.
    location_ = target;
    // Going somewhere replaces the routed page; detail pages above it go with it.
    while (shell_->depth() > 1) shell_->removeRoute(shell_->top()->id);
    Route next = page_(target);
    const Route* current = shell_->routeAt(0);
    const bool samePage = current && !next.key.isEmpty() && current->key == next.key;
    if (!samePage) shell_->replaceFirst(std::move(next));
    Q_EMIT locationChanged(location_);
}

QWidget* AppRouter::createView(QWidget* parent) {
    return new NavigatorView(root_, parent);
}
