#pragma once

#include <QList>

#include <optional>

// A move in a reorderable list: `newIndex` counts positions before the moved item is taken
// out. In A, B, C moving 0 to 2 gives B, A, C; 0 to 3 gives B, C, A; 2 to 0 gives C, A, B.
struct ListReorder {
    // None (no change) for an empty list, an old index outside it or a new index past its end.
    template <typename T>
    static std::optional<QList<T>> reordered(const QList<T>& list, qsizetype oldIndex,
                                             qsizetype newIndex) {
        if (list.isEmpty() || oldIndex < 0 || oldIndex >= list.size() || newIndex < 0 ||
            newIndex > list.size())
            return std::nullopt;
        QList<T> result = list;
        T moved = result.takeAt(oldIndex);
        result.insert(oldIndex < newIndex ? newIndex - 1 : newIndex, std::move(moved));
        return result;
    }
};
