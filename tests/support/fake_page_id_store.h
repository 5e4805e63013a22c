#pragma once

#include "common/navigation/selected_page_id_store.h"

#include <QStringList>

// "selectedPageId" in memory; writes complete at once, or fail when told to.
class FakePageIdStore : public SelectedPageIdStore {
public:
    explicit FakePageIdStore(std::optional<QString> saved = std::nullopt)
        : saved(std::move(saved)) {}

    std::optional<QString> read() const override { return saved; }
    QCoro::Task<bool> write(QString pageId) override {
        writes << pageId;
        if (failWrites) co_return false;
        saved = pageId;
        co_return true;
    }

    std::optional<QString> saved;
    QStringList writes;
    bool failWrites = false;
};
