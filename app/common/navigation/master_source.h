#pragma once

#include "platform/state/state_scope.h"

#include <QStringList>

#include <functional>
#include <memory>

// One list of side-panel entries as page ids, from whichever manager holds it: playlist
// names, subscribed feed URLs, pinned album ids (as decimal text), starred station uuids.
class MasterSource {
public:
    struct Snapshot {
        // A list without a value yet, or that failed to load, is empty.
        QStringList ids;
        bool loading = false;
    };
    // A live watch of the list; it keeps the manager alive while held.
    struct Live {
        std::function<Snapshot()> snapshot;
        std::shared_ptr<void> keep;
    };

    bool isSet() const { return bool(watch_); }
    // Watches the list in `scope`; onChange runs after each change.
    Live watch(StateScope& scope, std::function<void()> onChange) const {
        if (!watch_) return {[] { return Snapshot{}; }, nullptr};
        return watch_(scope, std::move(onChange));
    }

    // A source over a loading manager whose value `toIds` turns into page ids.
    template <typename M, typename F>
    static MasterSource of(Provider<M> provider, F toIds) {
        MasterSource source;
        source.watch_ = [provider, toIds](StateScope& scope, std::function<void()> onChange) {
            auto held = std::make_shared<Watch<M>>(scope.watch(provider, [onChange] {
                if (onChange) onChange();
            }));
            Live live;
            live.snapshot = [held, toIds] {
                const auto& state = held->state();
                Snapshot snapshot;
                snapshot.loading = state.isLoading();
                if (!state.hasError()) {
                    if (const auto* value = state.valueOrNull()) snapshot.ids = toIds(*value);
                }
                return snapshot;
            };
            live.keep = held;
            return live;
        };
        return source;
    }
    template <typename M>
    static MasterSource of(Provider<M> provider) {
        return of(std::move(provider), [](const QStringList& ids) { return ids; });
    }

private:
    std::function<Live(StateScope&, std::function<void()>)> watch_;
};
