#pragma once

#include "common/navigation/shell_pages.h"

class StateScope;

// Play-anywhere for the side panel's play buttons, over the scope's PlayAnywhereManager.
class ScopeMasterPlayAnywhere : public MasterPlayAnywhere {
    Q_OBJECT
public:
    // Without a scope: the application's root scope, looked up when first needed.
    explicit ScopeMasterPlayAnywhere(StateScope* scope = nullptr);

    void play(AudioPageType pageType, const QString& pageId) override;
    bool isLoading() const override;
    std::optional<QString> pendingPageId() const override;

private:
    StateScope& scope() const;

    StateScope* scope_;
    mutable bool connected_ = false;
};
