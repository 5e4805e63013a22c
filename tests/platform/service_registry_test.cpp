/*
 * Checks how ServiceRegistry builds, shares and releases objects looked up by type. Db writes to a
 * log when it is destroyed, which lets the tests read when objects die and in what order; Dao adds
 * a dependency, and Store and Player are empty types to register. Set-up that has to be awaited
 * goes through the setUp coroutine, which awaitSync runs to its end.
 */
#include "platform/service_registry.h"
#include "platform/async.h"

#include <gtest/gtest.h>

namespace {

struct Db {
    Db(std::vector<std::string>* l, std::string n) : log(l), name(std::move(n)) {}
    // Without copies, one object leaves exactly one line in the log.
    Db(const Db&) = delete;
    // Not owned; it must outlive each Db, so the tests declare the log before the registry.
    std::vector<std::string>* log;
    std::string name;
    ~Db() { log->push_back(name + " destroyed"); }
};
struct Dao {
    std::shared_ptr<Db> db;
};
struct Store {};
struct Player {};

TEST(ServiceRegistry, FactoryBuildsEachLookupAndLazySingletonOnce) {
    std::vector<std::string> log;
    ServiceRegistry registry;
    int builds = 0;
    registry.registerLazySingleton<Db>([&] {
        ++builds;
        return std::make_shared<Db>(&log, "db");
    });
    // The builder calls back into the registry, so a lookup must be possible while another is in
    // progress.
    registry.registerFactory<Dao>([&] { return std::make_shared<Dao>(Dao{registry.get<Db>()}); });
    EXPECT_FALSE(registry.isCreated<Db>());
    auto a = registry.get<Dao>();
    auto b = registry.get<Dao>();
    EXPECT_NE(a, b);
    // Two separate Daos share the one lazily built Db.
    EXPECT_EQ(a->db, b->db);
    EXPECT_EQ(builds, 1);
    EXPECT_THROW(registry.get<Player>(), ServiceNotRegisteredException);
}

TEST(ServiceRegistry, ThrowingBuilderCachesNothingAndIsRetried) {
    ServiceRegistry registry;
    int attempts = 0;
    registry.registerLazySingleton<Store>([&]() -> std::shared_ptr<Store> {
        // The first lookup throws, the second builds, and the third is served from the cache,
        // hence two attempts.
        if (++attempts == 1) throw std::runtime_error("not yet");
        return std::make_shared<Store>();
    });
    EXPECT_THROW(registry.get<Store>(), std::runtime_error);
    EXPECT_FALSE(registry.isCreated<Store>());
    auto s = registry.get<Store>();
    EXPECT_EQ(s, registry.get<Store>());
    EXPECT_EQ(attempts, 2);
}

// The builders use `steps` and `failStore` by reference, so the caller has to keep the registry
// and the list alive until the task is done.
QCoro::Task<void> setUp(ServiceRegistry& r, std::vector<std::string>& steps, bool failStore) {
    co_await r.registerAwaited<Store>(ServiceRegistry::Kind::awaitedFactory,
                                      [&]() -> QCoro::Task<std::shared_ptr<Store>> {
                                          // A real suspension: if the second registration did not
                                          // wait for the first, "player" would be logged before
                                          // "store".
                                          co_await Clock::instance().sleep(Millis(1));
                                          // Logged before the throw, so a failed run still shows
                                          // that this step was reached.
                                          steps.push_back("store");
                                          if (failStore) throw std::runtime_error("no prefs");
                                          co_return std::make_shared<Store>();
                                      });
    co_await r.registerAwaited<Player>(ServiceRegistry::Kind::awaitedSingleton,
                                       [&]() -> QCoro::Task<std::shared_ptr<Player>> {
                                           steps.push_back("player");
                                           co_return std::make_shared<Player>();
                                       });
}

TEST(ServiceRegistry, AwaitedRegistrationsRunInOrderAndAFailureStopsTheSetUp) {
    ServiceRegistry ok;
    std::vector<std::string> steps;
    awaitSync(setUp(ok, steps, false));
    EXPECT_EQ(steps, (std::vector<std::string>{"store", "player"}));
    // Unlike registerFactory, an awaitedFactory hands out the same object at each lookup.
    EXPECT_EQ(ok.get<Store>(), ok.get<Store>());

    ServiceRegistry failing;
    steps.clear();
    // The exception leaves setUp at its first co_await, so the Player registration is never
    // reached.
    EXPECT_THROW(awaitSync(setUp(failing, steps, true)), std::runtime_error);
    EXPECT_EQ(steps, (std::vector<std::string>{"store"}));
    EXPECT_FALSE(failing.isRegistered<Store>());
    EXPECT_FALSE(failing.isRegistered<Player>());
}

TEST(ServiceRegistry, ResetDestroysInReverseCreationOrderAndFakesReplace) {
    std::vector<std::string> log;
    ServiceRegistry registry;
    registry.registerLazySingleton<Db>([&] { return std::make_shared<Db>(&log, "first"); });
    registry.registerLazySingleton<Dao>(
        [&] { return std::make_shared<Dao>(Dao{std::make_shared<Db>(&log, "second")}); });
    // These lookups fix the creation order that reset() has to reverse.
    registry.get<Db>();
    registry.get<Dao>();
    registry.reset();
    EXPECT_EQ(log, (std::vector<std::string>{"second destroyed", "first destroyed"}));

    registry.registerLazySingleton<Store>([] { return std::make_shared<Store>(); });
    auto fake = std::make_shared<Store>();
    // Replaces the lazy registration, whose builder has not run and must not run now.
    registry.registerInstance<Store>(fake);
    EXPECT_EQ(registry.get<Store>(), fake);
}

// peek is what paint code and the clock use: it must never build, and removing a registration
// must release the registry's hold so nothing stale is found afterwards.
TEST(ServiceRegistry, PeekBuildsNothingAndRemoveReleasesTheObject) {
    std::vector<std::string> log;
    ServiceRegistry registry;
    EXPECT_EQ(registry.peek<Db>(), nullptr);
    registry.registerLazySingleton<Db>([&] { return std::make_shared<Db>(&log, "lazy"); });
    EXPECT_EQ(registry.peek<Db>(), nullptr);
    // Kept as a raw pointer, since a shared_ptr held here would keep the object alive through
    // remove() and the log would stay empty.
    const Db* built = registry.get<Db>().get();
    EXPECT_EQ(registry.peek<Db>(), built);

    registry.remove<Db>();
    EXPECT_EQ(log, std::vector<std::string>{"lazy destroyed"});
    EXPECT_FALSE(registry.isRegistered<Db>());
    EXPECT_EQ(registry.peek<Db>(), nullptr);
    registry.remove<Db>();  // nothing registered: nothing happens

    // An object still held elsewhere outlives its registration; a later reset does not
    // release it a second time.
    auto kept = std::make_shared<Db>(&log, "kept");
    registry.registerInstance(kept);
    registry.remove<Db>();
    registry.reset();
    // Only the test's own share is left, and the log still holds just the entry from "lazy".
    EXPECT_EQ(kept.use_count(), 1);
    EXPECT_EQ(log.size(), 1u);
}

}  // namespace
