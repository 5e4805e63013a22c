#pragma once

class QWidget;
class StateScope;

// For pages that show directory data: toasts the result of each later connection attempt,
// with "Try reconnect" when there is no server.
class RadioConnectMixin {
public:
    // Called from the page's build; listens until the page is destroyed. The state the
    // connection has now is not toasted, so a page opened when connected stays quiet.
    static void registerRadioConnectHandler(QWidget* page, StateScope& scope);
};
