#pragma once

#include "common/view/frame/page_navigation.h"

// The page frame's way to the router and the shell: through the routing manager of the
// root scope.
class ShellPageNavigation : public PageNavigation {
public:
    bool canPop() const override;
    void pop() override;
    void push(const QString& pageId) override;
    void resetSettingsScrollIndex() override;
    bool isInsideShell() const override;
    QWidget* createSidebarButton(QWidget* parent) override;
};
