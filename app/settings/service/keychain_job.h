#pragma once

#include "platform/clock.h"
#include "platform/completer.h"
#include "settings/service/secure_store.h"

#include <QObject>

#include <chrono>
#include <exception>

#include <qcoro/qcorotask.h>

// Runs one job of the credential store. From start() on, the job belongs to itself and is
// deleted once it has finished, never before: the store's library calls back into a running
// job (when a keyring prompt is answered, for one), so a job deleted while it still runs is
// written to after it was freed. A caller that stops waiting (the time ran out, or its task
// was dropped) leaves the job to finish alone; what it finishes with then goes nowhere.
class KeychainJob {
public:
    // `J`: a job with start() and the signal finished(J*) (QKeychain::Job; a fake in the
    // tests). `read` copies what the caller needs out of the finished job. Throws
    // SecureStoreException when the job has not finished within `timeout`.
    template <typename Outcome, typename J, typename Read>
    static QCoro::Task<Outcome> run(J* job, std::chrono::milliseconds timeout, Read read,
                                    Clock& clock = Clock::instance()) {
        Completer<Outcome> done;
        QObject::connect(job, &J::finished, job, [job, done, read]() mutable {
            done.complete(read(*job));
            job->deleteLater();
        });
        auto timer = clock.singleShot(timeout, [done]() mutable {
            done.completeError(std::make_exception_ptr(SecureStoreException(
                QStringLiteral("The secure credential store did not answer"))));
        });
        job->start();
        co_return co_await done.future();
    }
};
