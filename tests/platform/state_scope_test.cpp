/*
 * Drives StateScope through its public calls and checks when managers are created, rebuilt, told
 * of changes and disposed. A hand-driven Source feeds the mirroring managers, and a
 * RecordingObserver notes what the scope reports, so a test can compare builds, live subscriptions
 * and the order of events. Rebuilds of watched managers and disposal of unwatched auto-dispose
 * ones wait for the event loop, so tests call nextTurn() between an action and its deferred
 * effect. The managers reach the fixture's data through global pointers, so a scope must end
 * before TearDown clears them.
 */
#include "platform/state/state_scope.h"

#include "platform/lazy_service.h"
#include "platform/logger.h"
#include "platform/service_registry.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// Runs the work posted to the event loop, which is where the scope's deferred rebuilds and
// disposals happen. A check placed before this call sees the state within the same turn, one
// placed after it sees the settled state.
void nextTurn() {
    QCoreApplication::processEvents();
}

// A service with a change stream, counting its live subscriptions.
struct Source {
    int value = 0;
    // Ordered by id, so callbacks run in the order in which they subscribed.
    std::map<int, std::function<void(int)>> subscribers;
    // Incremented before use, so the first id is 1, and an id is not handed out again after a
    // cancel.
    int nextId = 0;
    int subscribe(std::function<void(int)> fn) {
        subscribers.emplace(++nextId, std::move(fn));
        return nextId;
    }
    // An id that is already gone is ignored, since erasing an absent key does nothing.
    void cancel(int id) { subscribers.erase(id); }
    // Stores the value before telling anyone, so a build started by a callback already returns the
    // new value. Equal values are passed on too: leaving out a repeated state is the manager's
    // work, not the source's.
    void set(int v) {
        value = v;
        // Callbacks may subscribe or cancel while they run, which would upset a loop over the live
        // map. With the copy, a callback cancelled during the loop is still called once more.
        auto copy = subscribers;
        for (auto& [id, fn] : copy) fn(v);
    }
    int live() const { return int(subscribers.size()); }
};

// Shared by the manager classes that count, so a test using several of them sees one sum.
struct Counters {
    int builds = 0;
    int cleanUps = 0;
};

// The managers are created by their providers without a way to pass the fixture in, so they find
// its data here. MirrorManager and CountingManager use these pointers unchecked and need a running
// fixture.
Source* source = nullptr;
Counters* counters = nullptr;
std::vector<QString>* lifeLog = nullptr;

// Mirrors the source: subscribes in build, cancels on dispose.
class MirrorManager : public StateManager<int> {
public:
    // Uses the stored ref() rather than a build's argument, so it can be called at any time after
    // the build.
    void refresh() { ref().invalidateSelf(); }

protected:
    int build(Ref& ref) override {
        ++counters->builds;
        // The callback holds a bare this, so the subscription must not outlive the manager. The
        // clean-up registered next cancels it.
        const int id = source->subscribe([this](int v) { setState(v); });
        // Runs on invalidation as well as on disposal. The id is captured by value because a
        // rebuild subscribes again under a new one: the clean-up of build 1 cancels id 1, and
        // build 2 then holds id 2.
        ref.onDispose([id] {
            source->cancel(id);
            ++counters->cleanUps;
        });
        // Reads the source instead of the old state, so a rebuild catches up with a value set
        // while there was no subscription.
        return source->value;
    }
};

// Has its key as its state, so a test can tell family members apart by what they hold.
class CountingManager : public StateManager<QString> {
public:
    explicit CountingManager(QString key) : key_(std::move(key)) {}

protected:
    QString build(Ref&) override {
        ++counters->builds;
        return key_;
    }
    QString key_;
};

// Knows when it is destroyed.
class NamedManager : public StateManager<QString> {
public:
    // The base takes its initial state from name before the body moves name into the member;
    // moving it earlier would leave the state empty. There is no build override, so the state
    // stays the name given here.
    explicit NamedManager(QString name = {}) : StateManager(name) { name_ = std::move(name); }
    ~NamedManager() override {
        // The log pointer is null outside a running test, so a manager destroyed then writes
        // nothing.
        if (lifeLog) lifeLog->push_back(u"~"_s + name_);
    }
    QString name_;
};

class DoublingManager : public StateManager<int> {
protected:
    // The watch makes this manager depend on the mirror: a change there marks it for a rebuild,
    // which doubles the new value.
    int build(Ref& ref) override {
        ++builds;
        return ref.watch(mirrorProvider()).state() * 2;
    }

public:
    // Only declared here because the provider it returns is defined further down.
    static const Provider<MirrorManager>& mirrorProvider();
    // Static, so it counts over all instances and can be read without a manager at hand; SetUp
    // sets it back to zero.
    static inline int builds = 0;
};

const Provider<MirrorManager> mirrorManagerProvider{"mirrorManagerProvider"};
// The same manager class under a second provider gives a separate manager with its own lifetime,
// so the two can be compared in one scope.
const Provider<MirrorManager> autoMirrorManagerProvider{"autoMirrorManagerProvider",
                                                        Lifetime::autoDispose};
const Provider<DoublingManager> doublingManagerProvider{"doublingManagerProvider"};
const Provider<MirrorManager>& DoublingManager::mirrorProvider() {
    return mirrorManagerProvider;
}

struct FailingManager : StateManager<int> {
    int build(Ref&) override { throw std::runtime_error("no preferences"); }
};
const Provider<FailingManager> failingManagerProvider{"failingManagerProvider"};

// Keeps the reports as plain text in one list, so a single comparison checks both what was
// reported and in which order.
struct RecordingObserver : StateObserver {
    std::vector<QString> events;
    std::vector<std::exception_ptr> errors;
    void didAdd(const ProviderBase& p, ManagerBase&) override {
        events.push_back(u"add "_s + p.name());
    }
    void providerDidFail(const ProviderBase& p, std::exception_ptr e, const QString&) override {
        events.push_back(u"fail "_s + p.name() + u": "_s + Logger::describe(e));
        errors.push_back(e);
    }
    void didDispose(const ProviderBase& p) override { events.push_back(u"dispose "_s + p.name()); }
};

// The fixture's members outlive the scopes in the test bodies, so clean-ups and observer calls
// made by a scope's destructor still find them.
class StateScopeTest : public ::testing::Test {
protected:
    Source src;
    Counters count;
    std::vector<QString> life;
    RecordingObserver observer;
    void SetUp() override {
        source = &src;
        counters = &count;
        lifeLog = &life;
        DoublingManager::builds = 0;
    }
    // Runs after the test body's scopes are gone; their clean-ups use source and counters and
    // would fail on null.
    void TearDown() override {
        source = nullptr;
        counters = nullptr;
        lifeLog = nullptr;
    }
};

TEST_F(StateScopeTest, LogsCreatedDisposedAndFailedTaggedWithTheProviderName) {
    std::vector<LogRecord> records;
    // The sink holds a reference to the local list, so the defaults must be restored before the
    // list goes.
    Logger::setSink([&](const LogRecord& r) { records.push_back(r); });
    Logger::setDebugBuild(true);
    {
        StateScope scope;  // the default observer logs
        const Family<NamedManager, QString> settingsBoolManagerProvider{
            "settingsBoolManagerProvider", Lifetime::autoDispose};
        {
            auto w = scope.watch(settingsBoolManagerProvider(u"useVerdelTheme"_s));
            EXPECT_EQ(w.state(), u"useVerdelTheme"_s);
        }
        // The auto-dispose member goes in this turn, which puts its disposed record ahead of the
        // mirror's created record.
        nextTurn();
        (void)scope.read(mirrorManagerProvider);
        EXPECT_THROW(scope.read(failingManagerProvider), std::runtime_error);
    }
    // Comes after the inner block, so the mirror's disposal at the scope's end is still recorded.
    Logger::restoreDefaults();

    std::vector<std::tuple<ReportType, QString, QString>> got;
    // Keeps only the fields with a predictable value for the comparison.
    for (const auto& r : records) got.emplace_back(r.type, r.tag, r.message);
    const std::vector<std::tuple<ReportType, QString, QString>> expected{
        {ReportType::objectInfo, u"settingsBoolManagerProvider(useVerdelTheme)"_s,
         u"Instance created"_s},
        {ReportType::objectInfo, u"settingsBoolManagerProvider(useVerdelTheme)"_s,
         u"Instance disposed"_s},
        {ReportType::objectInfo, u"mirrorManagerProvider"_s, u"Instance created"_s},
        {ReportType::objectInfo, u"failingManagerProvider"_s, u"Instance created"_s},
        {ReportType::error, u"failingManagerProvider"_s, u"no preferences"_s},
        {ReportType::objectInfo, u"failingManagerProvider"_s, u"Instance disposed"_s},
        {ReportType::objectInfo, u"mirrorManagerProvider"_s, u"Instance disposed"_s},
    };
    EXPECT_EQ(got, expected);
}

// Has no comparison of its own, so a family keyed by it needs a key function that turns it into
// something comparable.
struct Query {
    QString artist;
    int filter = 0;
};
struct QueryManager : StateManager<int> {
    explicit QueryManager(const Query& q) : StateManager(q.filter) {}
};

TEST_F(StateScopeTest, FamilyMembersWithEqualKeysShareOneManager) {
    StateScope scope{{&observer}};
    const Family<CountingManager, QString> names{"namedManagerProvider"};
    // NamedManager has no constructor for an int, so the family is given a function that makes the
    // name from the number.
    const Family<NamedManager, int> numbers{
        "numberManagerProvider", Lifetime::keepAlive, {.create = [](const int& n) {
            return std::make_unique<NamedManager>(QString::number(n));
        }}};
    const Family<QueryManager, Query> titles{
        "findTitlesOfArtistManagerProvider",
        Lifetime::keepAlive,
        {.key = [](const Query& q) { return FamilyKey(std::pair(q.artist, q.filter)); },
         .print =
             [](const Query& q) {
                 return q.artist + u", AudioFilter."_s + QString::number(q.filter);
             }}};

    EXPECT_EQ(names(u"a"_s), names(u"a"_s));
    EXPECT_FALSE(names(u"a"_s) == names(u"b"_s));
    EXPECT_EQ(names(u"x"_s).name(), u"namedManagerProvider(x)"_s);
    EXPECT_EQ(numbers(7).name(), u"numberManagerProvider(7)"_s);
    EXPECT_EQ(titles({u"Adele"_s, 2}).name(),
              u"findTitlesOfArtistManagerProvider(Adele, AudioFilter.2)"_s);

    auto& a1 = scope.read(names(u"a"_s));
    auto& a2 = scope.read(names(u"a"_s));
    auto& b = scope.read(names(u"b"_s));
    EXPECT_EQ(&a1, &a2);
    EXPECT_NE(&a1, &b);
    EXPECT_EQ(b.state(), u"b"_s);

    // Same key in another family is another provider; record keys compare by the key function.
    auto& n7 = scope.read(numbers(7));
    EXPECT_EQ(&n7, &scope.read(numbers(7)));
    EXPECT_EQ(&scope.read(titles({u"Adele"_s, 1})), &scope.read(titles({u"Adele"_s, 1})));
    EXPECT_NE(&scope.read(titles({u"Adele"_s, 1})), &scope.read(titles({u"Adele"_s, 2})));
    // Two names, one number and two titles: repeated reads with an equal key add nothing.
    EXPECT_EQ(scope.size(), 5);

    // invalidateFamily reaches every member of that family and no other.
    EXPECT_EQ(count.builds, 2);
    observer.events.clear();
    auto wa = scope.watch(names(u"a"_s));
    (void)scope.read(names(u"c"_s));
    scope.invalidateFamily(names);
    nextTurn();
    EXPECT_EQ(count.builds, 4);  // "a" (watched) now, "c" later
    (void)scope.read(names(u"c"_s));
    (void)scope.read(names(u"b"_s));
    // Reading "c" and "b" rebuilds both, since nothing watched them and their builds had been put
    // off: 4 + 2 = 6.
    EXPECT_EQ(count.builds, 6);
    const std::vector<QString> expected{u"add namedManagerProvider(c)"_s};
    EXPECT_EQ(observer.events, expected);  // invalidation rebuilds, it does not dispose
}

TEST_F(StateScopeTest, AutoDisposeIsDeferredPastAnUnwatchAndRewatchInOneTurn) {
    StateScope scope{{&observer}};
    auto w = scope.watch(autoMirrorManagerProvider);
    // Kept for its address alone, to show that the manager survives the gap between the two
    // watches.
    MirrorManager* first = &w.manager();
    w.reset();
    w = scope.watch(autoMirrorManagerProvider);  // same turn: a page swap
    nextTurn();
    EXPECT_EQ(&w.manager(), first);
    EXPECT_EQ(count.builds, 1);
    EXPECT_EQ(count.cleanUps, 0);

    w.reset();
    EXPECT_TRUE(scope.contains(autoMirrorManagerProvider));  // not before the turn ends
    nextTurn();
    EXPECT_FALSE(scope.contains(autoMirrorManagerProvider));
    EXPECT_EQ(count.cleanUps, 1);
    EXPECT_EQ(src.live(), 0);

    // A read alone creates it and lets it go after the turn; a keep-alive one stays.
    (void)scope.read(autoMirrorManagerProvider);
    (void)scope.read(mirrorManagerProvider);
    nextTurn();
    EXPECT_FALSE(scope.contains(autoMirrorManagerProvider));
    EXPECT_TRUE(scope.contains(mirrorManagerProvider));
    // The first manager shows one add and one dispose although it was watched twice. The second
    // add is the read, which nobody follows with a watch.
    const std::vector<QString> expected{
        u"add autoMirrorManagerProvider"_s, u"dispose autoMirrorManagerProvider"_s,
        u"add autoMirrorManagerProvider"_s, u"add mirrorManagerProvider"_s,
        u"dispose autoMirrorManagerProvider"_s};
    EXPECT_EQ(observer.events, expected);
}

TEST_F(StateScopeTest, InvalidationRunsCleanUpOnceAndLeavesOneLiveSubscription) {
    StateScope scope{{&observer}};
    src.value = 1;
    int changes = 0;
    auto w = scope.watch(mirrorManagerProvider, [&](int) { ++changes; });
    ASSERT_EQ(src.live(), 1);

    scope.invalidate(mirrorManagerProvider);
    scope.invalidate(mirrorManagerProvider);  // twice in one turn: one tear-down, one rebuild
    // The tear-down happens inside the first invalidate, before the turn ends; the second finds a
    // manager already torn down and runs no clean-up.
    EXPECT_EQ(count.cleanUps, 1);
    EXPECT_EQ(src.live(), 0);
    nextTurn();  // watched: rebuilt after the turn
    EXPECT_EQ(count.builds, 2);
    EXPECT_EQ(src.live(), 1);
    EXPECT_EQ(&w.manager(), &scope.read(mirrorManagerProvider));

    src.set(5);
    EXPECT_EQ(w.state(), 5);
    // Only the set to 5 counts. The rebuild before it returned 1, equal to the old state, so the
    // watcher was not called.
    EXPECT_EQ(changes, 1);

    // invalidateSelf from an operation, while watched.
    w->refresh();
    EXPECT_EQ(count.cleanUps, 2);
    nextTurn();
    EXPECT_EQ(count.builds, 3);
    EXPECT_EQ(src.live(), 1);
    w.reset();

    // Unwatched (keep-alive): torn down at once, rebuilt lazily on the next read.
    scope.invalidate(mirrorManagerProvider);
    nextTurn();
    // No rebuild without a watcher, even after a turn: the manager stays torn down with no
    // subscription until it is read.
    EXPECT_EQ(count.builds, 3);
    EXPECT_EQ(count.cleanUps, 3);
    EXPECT_EQ(src.live(), 0);
    EXPECT_EQ(scope.read(mirrorManagerProvider).state(), 5);  // the state it mirrors, again
    EXPECT_EQ(count.builds, 4);
    EXPECT_EQ(src.live(), 1);
    // After three invalidations the scope still has not reported a disposal, because a rebuild
    // reuses the manager.
    EXPECT_EQ(std::count(observer.events.begin(), observer.events.end(),
                         u"dispose mirrorManagerProvider"_s),
              0);
}

TEST_F(StateScopeTest, AManagerWatchingAnotherIsRebuiltWhenItChanges) {
    StateScope scope{{&observer}};
    src.value = 2;
    std::vector<int> seen;
    auto w = scope.watch(doublingManagerProvider, [&](int v) { seen.push_back(v); });
    EXPECT_EQ(w.state(), 4);

    src.set(3);
    src.set(4);  // two changes in one turn: one rebuild
    // The read carries out the waiting rebuild itself, 4 * 2 = 8, and the turn that follows has
    // nothing left to build.
    EXPECT_EQ(scope.read(doublingManagerProvider).state(), 8);  // a read does not wait for the turn
    nextTurn();
    EXPECT_EQ(DoublingManager::builds, 2);
    // The value 6, for the source's 3, never shows up because the rebuild ran only after the
    // second change.
    EXPECT_EQ(seen, std::vector<int>{8});
    EXPECT_EQ(src.live(), 1);

    // Disposal goes dependents first, then what they depend on.
    w.reset();
}

// A view told of a rebuilt state reads it again (a settings switch showing its preference
// after a reset): that is no build depending on itself, and no failure.
TEST_F(StateScopeTest, AListenerReadsTheManagerItHearsOfDuringItsRebuild) {
    StateScope scope{{&observer}};
    src.value = 2;
    std::vector<int> seen;
    auto w = scope.watch(doublingManagerProvider,
                         [&](int) { seen.push_back(scope.read(doublingManagerProvider).state()); });
    src.set(3);
    nextTurn();
    // Writes the field directly, so no subscriber hears of it. The mirror picks up 5 only by being
    // rebuilt, and the dependent then goes from 6 to 10.
    src.value = 5;
    scope.invalidate(mirrorManagerProvider);
    nextTurn();
    nextTurn();
    EXPECT_EQ(seen, (std::vector<int>{6, 10}));
    for (const QString& event : observer.events) EXPECT_FALSE(event.startsWith(u"fail"_s));
    w.reset();
}

TEST_F(StateScopeTest, SelectRebuildsOnlyWhenTheSelectedPartChanges) {
    struct ParityManager : StateManager<bool> {
        bool build(Ref& ref) override {
            ++builds;
            return ref.select(mirrorManagerProvider, [](int v) { return v % 2 == 0; });
        }
        // An ordinary member can count rebuilds, since a rebuild runs build again on the same
        // object.
        int builds = 0;
    };
    const Provider<ParityManager> parityProvider{"parityProvider"};
    StateScope scope{{&observer}};
    auto w = scope.watch(parityProvider);
    EXPECT_TRUE(w.state());
    src.set(2);
    nextTurn();
    // From 0 to 2 the selected part stays true, so the change of the mirror does not reach this
    // manager; 3 turns it false and causes the second build.
    EXPECT_EQ(w->builds, 1);
    src.set(3);
    nextTurn();
    EXPECT_EQ(w->builds, 2);
    EXPECT_FALSE(w.state());

    std::vector<bool> parities;
    auto sub = scope.select(
        mirrorManagerProvider, [](int v) { return v % 2 == 0; },
        [&](bool even) { parities.push_back(even); });
    auto* owner = new QObject;
    std::vector<bool> ownedParities;
    scope.select(
        mirrorManagerProvider, owner, [](int v) { return v % 2 == 0; },
        [&](bool even) { ownedParities.push_back(even); });
    // The selection starts from 3, which is odd. 5 is odd too and gives no call, 6 gives true, and
    // 8 leaves it at true, so three changes make one call.
    src.set(5);
    src.set(6);
    src.set(8);
    EXPECT_EQ(parities, std::vector<bool>{true});
    // Ends the owned selection. The following 9 would turn the parity to false, and the list would
    // grow if the callback were still connected.
    delete owner;
    src.set(9);
    EXPECT_EQ(ownedParities, std::vector<bool>{true});
}

TEST_F(StateScopeTest, ListenDoesNotFireForTheExistingStateAndGivesThePreviousOne) {
    StateScope scope{{&observer}};
    src.value = 5;
    std::vector<std::pair<std::optional<int>, int>> calls;
    // A null previous means there was no earlier state to report. The values are copied so the
    // calls can be compared after the callback returns.
    auto record = [&](const int* previous, const int& next) {
        calls.emplace_back(previous ? std::optional<int>(*previous) : std::nullopt, next);
    };
    auto sub = scope.listen(mirrorManagerProvider, record);
    EXPECT_TRUE(calls.empty());
    src.set(7);
    src.set(7);  // equal state: no change
    src.set(9);
    // The pairs chain, the next of one call being the previous of the following one, and the
    // repeated 7 leaves no entry.
    const std::vector<std::pair<std::optional<int>, int>> expected{{5, 7}, {7, 9}};
    EXPECT_EQ(calls, expected);

    calls.clear();
    // Asks for a call at once with the current state. The earlier listener is still alive but not
    // called, so exactly one entry is expected.
    auto immediate = scope.listen(mirrorManagerProvider, record, true);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].first, std::nullopt);
    EXPECT_EQ(calls[0].second, 9);
}

TEST_F(StateScopeTest, AManagersListenLastsOneBuildAndIsNotDoubledByARebuild) {
    struct Echo : StateManager<QString> {
        QString build(Ref& ref) override {
            // Unlike a watch, a listen does not rebuild this manager when the mirror changes; the
            // callback sets the state itself.
            ref.listen(mirrorManagerProvider, [this](const int* previous, const int& next) {
                setState(QString::number(previous ? *previous : -1) + u"->"_s +
                         QString::number(next));
            });
            return u"built"_s;
        }
    };
    const Provider<Echo> echoProvider{"echoProvider"};
    StateScope scope{{&observer}};
    std::vector<QString> seen;
    auto w = scope.watch(echoProvider, [&](const QString& s) { seen.push_back(s); });
    src.set(1);
    scope.invalidate(echoProvider);
    nextTurn();
    src.set(2);
    // The source goes from 0 to 1, the rebuild puts back "built", and the change to 2 reaches the
    // listener of the new build.
    const std::vector<QString> expected{u"0->1"_s, u"built"_s, u"1->2"_s};
    EXPECT_EQ(seen, expected);
}

TEST_F(StateScopeTest, AnOwnerObjectEndsItsWatchesAndListensWhenDestroyed) {
    StateScope scope{{&observer}};
    auto* owner = new QObject;
    int watched = 0;
    int listened = 0;
    // With an owner the call returns the manager rather than a handle, as the watch lasts as long
    // as the owner does.
    MirrorManager& m = scope.watch(autoMirrorManagerProvider, owner, [&] { ++watched; });
    scope.listen(autoMirrorManagerProvider, owner, [&](const int*, const int&) { ++listened; });
    int signals = 0;
    QObject::connect(&m, &ManagerBase::changed, [&] { ++signals; });
    src.set(1);
    EXPECT_EQ(watched, 1);
    EXPECT_EQ(listened, 1);
    EXPECT_EQ(signals, 1);
    nextTurn();
    // The owner's watch keeps the auto-dispose manager past the turn.
    EXPECT_TRUE(scope.contains(autoMirrorManagerProvider));

    delete owner;
    src.set(2);
    EXPECT_EQ(watched, 1);
    EXPECT_EQ(listened, 1);
    nextTurn();
    EXPECT_FALSE(scope.contains(autoMirrorManagerProvider));
    EXPECT_EQ(src.live(), 0);
}

TEST_F(StateScopeTest, ABuildThatThrowsReachesTheObserverAndTheReader) {
    StateScope scope{{&observer}};
    try {
        (void)scope.read(failingManagerProvider);
        FAIL() << "expected the build's exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "no preferences");
    }
    EXPECT_FALSE(scope.contains(failingManagerProvider));
    EXPECT_THROW((void)scope.watch(failingManagerProvider), std::runtime_error);
    // A first build that fails is undone completely, so the second attempt starts with a new
    // manager and repeats the same three events.
    const std::vector<QString> expected{u"add failingManagerProvider"_s,
                                        u"fail failingManagerProvider: no preferences"_s,
                                        u"dispose failingManagerProvider"_s,
                                        u"add failingManagerProvider"_s,
                                        u"fail failingManagerProvider: no preferences"_s,
                                        u"dispose failingManagerProvider"_s};
    EXPECT_EQ(observer.events, expected);

    // A rebuild that throws keeps the manager and its last state, reports, and rethrows to
    // the next reader; a change of what it watches tries again.
    struct Flaky : StateManager<int> {
        int build(Ref& ref) override {
            // The watch is set up before the throw, so the mirror's next change still reaches this
            // manager after a failed build.
            const int v = ref.watch(mirrorManagerProvider).state();
            if (v < 0) throw std::runtime_error("negative");
            return v;
        }
    };
    const Provider<Flaky> flakyProvider{"flakyProvider"};
    std::vector<int> seen;
    auto w = scope.watch(flakyProvider, [&](int v) { seen.push_back(v); });
    src.set(-1);
    nextTurn();
    EXPECT_EQ(observer.events.back(), u"fail flakyProvider: negative"_s);
    // The watcher's handle goes on giving the last good state, while a read through the scope
    // throws the stored failure.
    EXPECT_EQ(w.state(), 0);
    EXPECT_THROW((void)scope.read(flakyProvider), std::runtime_error);
    src.set(4);
    nextTurn();
    // The failed build did not call the watcher; the change it sees is from 0 straight to 4.
    EXPECT_EQ(seen, std::vector<int>{4});
    EXPECT_EQ(&scope.read(flakyProvider), &w.manager());
    EXPECT_EQ(src.live(), 1);  // the mirror's one subscription, through every retry
}

const Family<NamedManager, QString> named{"named"};

// Watches another manager and logs its clean-up, so the test can place that clean-up between the
// destructors.
struct Dependent : NamedManager {
    Dependent() : NamedManager(u"dependent"_s) {}
    QString build(Ref& ref) override {
        (void)ref.watch(named(u"dependency"_s));
        ref.onDispose([] { lifeLog->push_back(u"dependent clean-up"_s); });
        return u"dependent"_s;
    }
};

TEST_F(StateScopeTest, DestroyingTheScopeDisposesInReverseCreationOrder) {
    const Provider<Dependent> dependentProvider{"dependentProvider"};
    {
        StateScope scope{{&observer}};
        (void)scope.read(named(u"first"_s));
        (void)scope.read(dependentProvider);  // creates its dependency during its build
        (void)scope.read(named(u"last"_s));
        observer.events.clear();
    }
    // The dependent was started before its dependency but finished after it, and it is disposed
    // first, so its clean-up can still rely on what it watches.
    const std::vector<QString> expectedEvents{
        u"dispose named(last)"_s, u"dispose dependentProvider"_s, u"dispose named(dependency)"_s,
        u"dispose named(first)"_s};
    EXPECT_EQ(observer.events, expectedEvents);
    // A manager's clean-up runs before its own destructor, and one manager is finished before the
    // next begins.
    const std::vector<QString> expectedLife{u"~last"_s, u"dependent clean-up"_s, u"~dependent"_s,
                                            u"~dependency"_s, u"~first"_s};
    EXPECT_EQ(life, expectedLife);
}

TEST_F(StateScopeTest, StreamManagersCanNotifyOnEverySet) {
    struct MessageManager : StateManager<QString> {
        // Set in the constructor, so it already holds for the first publish. Without it the second
        // "same" would equal the state and the watcher would be called once, not twice.
        MessageManager() { setNotifyOnEverySet(true); }
        void publish(const QString& m) { setState(m); }
    };
    const Provider<MessageManager> messageProvider{"playerMessageProvider"};
    StateScope scope{{&observer}};
    int calls = 0;
    auto w = scope.watch(messageProvider, [&] { ++calls; });
    w->publish(u"same"_s);
    w->publish(u"same"_s);
    EXPECT_EQ(calls, 2);

    StateScope::setRoot(&scope);
    EXPECT_EQ(&StateScope::root(), &scope);
}

TEST_F(StateScopeTest, ATestCanOverrideAProviderWithAFake) {
    struct FakeMirror : MirrorManager {
        // Returns a fixed value and does not subscribe, which is why the source has no live
        // subscription below.
        int build(Ref&) override { return 99; }
    };
    StateScope scope{{&observer}};
    const Family<CountingManager, QString> names{"names"};
    // Set before the first read, so the doubling manager finds the fake through its ordinary
    // watch: 99 * 2 = 198.
    scope.overrideWith(mirrorManagerProvider, [] { return std::make_unique<FakeMirror>(); });
    // Replaces one family member only; "y" is still made by the family and keeps its own key as
    // state.
    scope.overrideWith(names(u"x"_s), [] { return std::make_unique<CountingManager>(u"fake"_s); });
    EXPECT_EQ(scope.read(doublingManagerProvider).state(), 198);
    EXPECT_EQ(src.live(), 0);
    EXPECT_EQ(scope.read(names(u"x"_s)).state(), u"fake"_s);
    EXPECT_EQ(scope.read(names(u"y"_s)).state(), u"y"_s);
}

TEST_F(StateScopeTest, ProvidersBuildTheirManagersWithTheServicesOfTheirScopesRegistry) {
    struct Greeting {
        QString text;
    };
    const Provider<NamedManager> greeted{
        "greetedManagerProvider", Lifetime::keepAlive, [](ServiceRegistry& services) {
            return std::make_unique<NamedManager>(services.get<Greeting>()->text);
        }};
    const Family<NamedManager, QString> addressed{
        "addressedManagerProvider",
        Lifetime::keepAlive,
        {.createFrom = [](ServiceRegistry& services, const QString& name) {
            return std::make_unique<NamedManager>(services.get<Greeting>()->text + u' ' + name);
        }}};
    // The registries are declared before the scopes that refer to them, so they are destroyed
    // after them.
    ServiceRegistry english;
    ServiceRegistry french;
    english.registerInstance(std::make_shared<Greeting>(Greeting{u"Hello"_s}));
    french.registerInstance(std::make_shared<Greeting>(Greeting{u"Bonjour"_s}));
    StateScope first(english, {&observer});
    StateScope second(french, {&observer});
    EXPECT_EQ(&first.services(), &english);
    EXPECT_EQ(first.read(greeted).state(), u"Hello"_s);
    // One provider gives two managers with different texts, because the scope, not the provider,
    // holds both the manager and the services.
    EXPECT_EQ(second.read(greeted).state(), u"Bonjour"_s);
    EXPECT_EQ(second.read(addressed(u"Ada"_s)).state(), u"Bonjour Ada"_s);
    EXPECT_FALSE(ServiceRegistry::instance().isRegistered<Greeting>());

    // A missing service fails the read and leaves nothing behind.
    ServiceRegistry empty;
    StateScope bare(empty, {&observer});
    EXPECT_THROW(bare.read(greeted), ServiceNotRegisteredException);
    EXPECT_FALSE(bare.contains(greeted));

    // A lazy service is looked up when used, so it may arrive after its user was built.
    const auto lazy = LazyService<Greeting>::in(empty);
    EXPECT_THROW(lazy.get(), ServiceNotRegisteredException);
    empty.registerInstance(std::make_shared<Greeting>(Greeting{u"Hi"_s}));
    EXPECT_EQ(lazy->text, u"Hi"_s);
}

TEST_F(StateScopeTest, RootIsClearedWhenItsScopeGoes) {
    {
        StateScope scope{{&observer}};
        StateScope::setRoot(&scope);
        EXPECT_TRUE(StateScope::hasRoot());
    }
    // The scope's destructor clears the root, so no pointer to a destroyed scope stays behind for
    // later callers.
    EXPECT_FALSE(StateScope::hasRoot());
}

}  // namespace
