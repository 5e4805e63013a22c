#pragma once

#include <QObject>

#include <exception>
#include <memory>

class ProviderBase;
class Ref;
class StateNode;

// The untyped base of every manager: a QObject with a `changed` signal, attached by
// a scope to one provider. Subclass StateManager<S> or AsyncManager<T>, not this.
class ManagerBase : public QObject {
    Q_OBJECT

public:
    ~ManagerBase() override;

    // The provider this manager was created for; null once the scope has dropped it.
    const ProviderBase* provider() const;
    // True while the manager lives in a scope (false after it was disposed).
    bool mounted() const { return node_ != nullptr; }

Q_SIGNALS:
    // After every notified state change, following the scope's watchers and listeners.
    // Connecting to it does not keep an auto-dispose manager alive: watch for that.
    void changed();

protected:
    ManagerBase();

    // The reference of the current build: scope access and this manager's lifecycle.
    // Operations use it to read or invalidate other providers. Valid from the first build.
    Ref& ref() const;
    // Shared ownership of the current build's Ref, for work that outlives the build call.
    std::shared_ptr<Ref> refHandle() const { return ref_; }

    // Runs a rebuild now if this manager was invalidated and waits for a lazy one.
    void ensureBuilt();

    // Called by the typed state holders.
    void notifyChange(const void* previous, const void* next);
    void reportFailure(std::exception_ptr error, const QString& trace);

private:
    friend class StateScope;
    friend class StateNode;

    // Runs one build; throwing reports a failure to the reader.
    virtual void performBuild(Ref& ref) = 0;
    // The current build was torn down: a result that arrives later is dropped.
    virtual void abandonBuild() {}
    // The scope no longer owns this manager.
    virtual void releaseFromScope() { delete this; }

    StateNode* node_ = nullptr;
    std::shared_ptr<Ref> ref_;
};
