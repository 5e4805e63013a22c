// The lifetime of a credential-store job: the store's library keeps a plain pointer to a
// running job and calls back into it when it ends (after a keyring prompt is answered, say),
// however long that takes and whoever still waits.
#include "settings/service/keychain_job.h"

#include "platform/async.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

using namespace std::chrono_literals;

namespace {

class FakeKeychainJob : public QObject {
    Q_OBJECT
public:
    explicit FakeKeychainJob(std::shared_ptr<bool> destroyed) : destroyed_(std::move(destroyed)) {}
    ~FakeKeychainJob() override { *destroyed_ = true; }

    void start() { started = true; }
    // What the library's callback does: sets the outcome on the job and tells it finished.
    void answer(int code) {
        error = code;
        Q_EMIT finished(this);
    }

    bool started = false;
    int error = -1;

Q_SIGNALS:
    void finished(FakeKeychainJob* job);

private:
    std::shared_ptr<bool> destroyed_;
};

void runDeferredDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

int errorOf(FakeKeychainJob& job) {
    return job.error;
}

TEST(KeychainJob, AnAnswerIsReadAndTheJobGoesAfterIt) {
    auto destroyed = std::make_shared<bool>(false);
    auto* job = new FakeKeychainJob(destroyed);
    Future<int> outcome = startFuture(KeychainJob::run<int>(job, 10s, &errorOf));
    EXPECT_TRUE(job->started);
    job->answer(3);
    EXPECT_EQ(awaitSync([](Future<int> f) -> QCoro::Task<int> { co_return co_await f; }(outcome)),
              3);
    runDeferredDeletes();
    EXPECT_TRUE(*destroyed);
}

// The wait runs out while a prompt is still open; the user cancels it later. The job must
// still exist then, and go only after its answer.
TEST(KeychainJob, AJobAnsweringAfterTheWaitRanOutIsStillAliveAndGoesAfterwards) {
    auto destroyed = std::make_shared<bool>(false);
    auto* job = new FakeKeychainJob(destroyed);
    EXPECT_THROW(awaitSync(KeychainJob::run<int>(job, 20ms, &errorOf)), SecureStoreException);
    runDeferredDeletes();
    ASSERT_FALSE(*destroyed) << "the job was deleted while the library still held it";
    job->answer(2);  // nobody waits for it any more
    runDeferredDeletes();
    EXPECT_TRUE(*destroyed);
}

}  // namespace

#include "keychain_job_test.moc"
