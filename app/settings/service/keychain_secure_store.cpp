#include "settings/service/keychain_secure_store.h"

#include "platform/logger.h"
#include "settings/service/keychain_job.h"

#include <QFileInfo>
#include <QStandardPaths>

#include <qt6keychain/keychain.h>

using namespace Qt::StringLiterals;

namespace {

// Started by KeychainJob::run, which deletes it once it has finished.
template <typename J>
J* makeJob(const QString& service, const QString& key) {
    auto* job = new J(service);
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    job->setKey(key);
    return job;
}

// What a finished job said.
struct Outcome {
    QKeychain::Error error = QKeychain::NoError;
    QString errorString;
    QString text;
};

Outcome outcomeOf(const QKeychain::Job& job) {
    return {job.error(), job.errorString(), {}};
}

// Whether a session bus may be reached, where the Secret Service lives: its address in the
// environment, the user's bus socket, or one that the client would start for the X display.
// Without one (a minimal desktop, a container) no credential can have been stored.
bool sessionBusMayExist() {
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    if (qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS")) return true;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo::exists(runtime + u"/bus"_s)) return true;
    return qEnvironmentVariableIsSet("DISPLAY") &&
           !QStandardPaths::findExecutable(u"dbus-launch"_s).isEmpty();
#else
    return true;
#endif
}

[[noreturn]] void fail(const Outcome& outcome) {
    throw SecureStoreException(u"No secure credential store is reachable: "_s +
                               outcome.errorString);
}

}  // namespace

KeychainSecureStore::KeychainSecureStore(QString service, std::chrono::milliseconds timeout)
    : service_(std::move(service)), timeout_(timeout) {}

QCoro::Task<std::optional<QString>> KeychainSecureStore::read(QString key) {
    auto* job = makeJob<QKeychain::ReadPasswordJob>(service_, key);
    auto running = KeychainJob::run<Outcome>(job, timeout_, [](QKeychain::ReadPasswordJob& j) {
        Outcome outcome = outcomeOf(j);
        outcome.text = j.textData();
        return outcome;
    });
    const Outcome outcome = co_await std::move(running);
    if (outcome.error == QKeychain::EntryNotFound) co_return std::nullopt;
    if (outcome.error != QKeychain::NoError) fail(outcome);
    co_return outcome.text;
}

QCoro::Task<void> KeychainSecureStore::write(QString key, QString value) {
    auto* job = makeJob<QKeychain::WritePasswordJob>(service_, key);
    job->setTextData(value);
    auto running = KeychainJob::run<Outcome>(job, timeout_, &outcomeOf);
    const Outcome outcome = co_await std::move(running);
    if (outcome.error != QKeychain::NoError) fail(outcome);
}

QCoro::Task<void> KeychainSecureStore::remove(QString key) {
    // Where no store exists there is nothing stored to remove: a removal is complete.
    if (!sessionBusMayExist()) co_return;
    auto* job = makeJob<QKeychain::DeletePasswordJob>(service_, key);
    auto running = KeychainJob::run<Outcome>(job, timeout_, &outcomeOf);
    const Outcome outcome = co_await std::move(running);
    if (outcome.error == QKeychain::NoBackendAvailable) {
        Logger::i(u"No secure credential store: nothing to remove for "_s + key,
                  u"KeychainSecureStore"_s);
        co_return;
    }
    if (outcome.error != QKeychain::NoError && outcome.error != QKeychain::EntryNotFound)
        fail(outcome);
}
