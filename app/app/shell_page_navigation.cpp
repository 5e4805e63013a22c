/*
 * Forwards the page frame's navigation to the root scope's routing manager, which is looked up at
 * each call. While no root scope is set, canPop answers false and pop and push do nothing.
 */
#include "app/shell_page_navigation.h"

#include "app/master_detail_shell.h"
#include "common/navigation/routing_manager.h"
#include "common/navigation/shell_pages.h"
#include "app/sidebar_button.h"
#include "platform/state/state_scope.h"

bool ShellPageNavigation::canPop() const {
    return StateScope::hasRoot() && StateScope::root().read(routingManagerProvider).canPop();
}

void ShellPageNavigation::pop() {
    if (StateScope::hasRoot()) StateScope::root().read(routingManagerProvider).pop();
}

void ShellPageNavigation::push(const QString& pageId) {
    if (StateScope::hasRoot()) StateScope::root().read(routingManagerProvider).push(pageId);
}

void ShellPageNavigation::resetSettingsScrollIndex() {
    // The hook is optional: when the current ShellPages has none, the call does nothing.
    if (auto reset = ShellPages::current().resetSettingsScrollIndex) reset();
}

bool ShellPageNavigation::isInsideShell() const { return masterScaffold() != nullptr; }

QWidget* ShellPageNavigation::createSidebarButton(QWidget* parent) { return new SidebarButton(parent); }
