#pragma once

#include <QString>

class QWidget;

// What the page frame needs of the shell: going back, opening a page, the settings section
// index that the back button resets, and the shell's sidebar button. The shell registers an
// implementation in the ServiceRegistry; without one, nothing can be popped or pushed.
class PageNavigation {
public:
    virtual ~PageNavigation() = default;

    virtual bool canPop() const = 0;
    virtual void pop() = 0;
    virtual void push(const QString& pageId) = 0;
    // Sets the settings page's section index to 0 (done before every back navigation).
    virtual void resetSettingsScrollIndex() = 0;
    // Whether the page is inside the master-detail shell.
    virtual bool isInsideShell() const = 0;
    // The shell's button that opens the side panel, or null.
    virtual QWidget* createSidebarButton(QWidget* parent) = 0;

    // The registered navigation, or null.
    static PageNavigation* instance();

    static inline const QString searchPageId = QStringLiteral("searchPageId");
};
