#pragma once

#include <QString>

#include <optional>

#include <qcoro/qcorotask.h>

// Where the selected page id is kept ("selectedPageId").
class SelectedPageIdStore {
public:
    virtual ~SelectedPageIdStore() = default;
    // The saved id, or nullopt when none is saved.
    virtual std::optional<QString> read() const = 0;
    // True when the store confirmed the write.
    virtual QCoro::Task<bool> write(QString pageId) = 0;
};
