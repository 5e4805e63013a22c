/*
 * Sends one request and gathers what became of it into an Answer. send builds the network request,
 * starts it, connects the reply's signals and the timers to a shared OutsidePending, and then
 * awaits its completion. The finished signal, or the reply's destruction if that comes first,
 * fills the answer and ends the wait. failure() and problem() later read the recorded flags in a
 * fixed order, since an abort looks the same to Qt whatever caused it.
 */
#include "platform/outside_request.h"

#include "platform/clock.h"
#include "platform/completer.h"
#include "platform/http_body_reader.h"
#include "platform/origin_redirect_guard.h"

#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace {

// A streamed body waits for the disk, not for the network: without a bound Qt reads ahead as
// far as the line goes, a whole episode in memory on a fast one.
constexpr qint64 outsideSinkReadBuffer = 1024 * 1024;

// The state of one running transfer. The coroutine in send owns it; signal handlers and timers
// hold weak pointers, so they do nothing once it is gone, and the timers it owns form no cycle
// with it.
struct OutsidePending {
    Completer<void> done;
    OutsideRequest::Answer answer;
    // Set by whichever of finished and destroyed comes first, so the completer is completed once.
    bool finished = false;
    std::unique_ptr<ClockTimer> connectTimer, stallTimer, deadlineTimer;
    std::shared_ptr<HttpBodyReader> reader;
    std::shared_ptr<OriginRedirectGuard> guard;

    void stopTimers() {
        connectTimer.reset();
        stallTimer.reset();
        deadlineTimer.reset();
    }
};

QNetworkRequest outsideNetworkRequest(const OutsideRequest& r) {
    QNetworkRequest request(r.url);
    for (const auto& [name, value] : r.headers) request.setRawHeader(name, value);
    if (r.transferTimeout) request.setTransferTimeout(int(r.transferTimeout->count()));
    switch (r.redirects) {
        case OutsideRequest::Redirects::noLessSafe:
            request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                                 QNetworkRequest::NoLessSafeRedirectPolicy);
            break;
        case OutsideRequest::Redirects::sameOrigin:
            OriginRedirectGuard::prepare(request);
            break;
        case OutsideRequest::Redirects::none:
            request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                                 QNetworkRequest::ManualRedirectPolicy);
            break;
    }
    if (r.maxRedirects) request.setMaximumRedirectsAllowed(*r.maxRedirects);
    // A streamed body is stored as it came: a compressed transfer would not match its length.
    if (r.sink) {
        // Set after the caller's headers, so it replaces an Accept-Encoding given there. Qt also
        // leaves a body as it is when this header is set by hand.
        request.setRawHeader("Accept-Encoding", "identity");
    } else {
        HttpBodyReader::prepare(request);
    }
    return request;
}

int outsideStatus(const QNetworkReply* reply) {
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    return status.isValid() ? status.toInt() : 0;
}

}  // namespace

OutsideRequest::Failure OutsideRequest::Answer::failure() const {
    // Our own reasons come first: a refused redirect, a full sink and a time-out of ours end in an
    // abort, which Qt reports as OperationCanceledError and which would read as timedOut further
    // down.
    if (gone) return Failure::gone;
    if (refusedTarget) return Failure::redirectRefused;
    if (tooLarge) return Failure::tooLarge;
    if (sinkRefused) return Failure::sinkRefused;
    if (timeout != Timeout::none) return Failure::timedOut;
    if (error == QNetworkReply::OperationCanceledError || error == QNetworkReply::TimeoutError)
        return Failure::timedOut;
    // Qt reports an error status as an error too; that is the server's answer.
    if (error != QNetworkReply::NoError && status < 400) return Failure::network;
    // With 1000 bytes announced and 600 received, a transfer that Qt calls finished is still
    // cutShort. An answer without a Content-Length passes unchecked.
    if (contentLength && *contentLength != receivedBytes) return Failure::cutShort;
    return Failure::none;
}

QByteArray OutsideRequest::Answer::header(const QByteArray& name) const {
    for (const auto& [key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
    return {};
}

QString OutsideRequest::Answer::where() const {
    return requestUrl.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery);
}

std::optional<OutsideRequest::Answer::Problem> OutsideRequest::Answer::problem() const {
    const Failure f = failure();
    const QString w = where();
    // A transfer stopped before its status could count is that failure; a status other than
    // 200 comes before a transfer that broke after it.
    const bool beforeStatus = f == Failure::gone || f == Failure::redirectRefused ||
                              f == Failure::tooLarge || f == Failure::sinkRefused;
    // A 404 whose body broke off is reported as 404, but a 404 whose body passed the cap is
    // tooLarge. Status 0 means no HTTP answer came and leaves the wording to the failure.
    if (!beforeStatus && status != 0 && status != 200)
        return Problem{Failure::httpStatus, status,
                       u"Request to "_s + w + u" failed with status "_s + QString::number(status)};
    // Each failure's words around the address. errorString() names the whole address; the
    // query is left out of ours.
    static const struct {
        Failure failure;
        QString before, after;
    } wording[] = {
        {Failure::gone, u"The request to "_s, u" was cancelled"_s},
        {Failure::redirectRefused, u"Request to "_s, u" was sent on to another server"_s},
        {Failure::tooLarge, u"The answer of "_s, u" is too large"_s},
        {Failure::sinkRefused, u"The answer of "_s, u" could not be kept"_s},
        {Failure::timedOut, u"No answer from "_s, u" in time"_s},
        {Failure::network, u"Request to "_s, u" failed"_s},
        {Failure::cutShort, u"The answer of "_s, u" was cut short"_s},
    };
    // A Failure without a row here would come out as no problem at all, so a new one needs its
    // wording.
    for (const auto& [failure, before, after] : wording)
        if (failure == f) return Problem{f, 0, before + w + after};
    return std::nullopt;
}

QCoro::Task<OutsideRequest::Answer> OutsideRequest::send(QNetworkAccessManager& network,
                                                         OutsideRequest r) {
    // The request was taken by value and lives in the coroutine's frame, so what the caller passed
    // may go away during the wait.
    auto pending = std::make_shared<OutsidePending>();
    pending->answer.requestUrl = r.url;
    const QNetworkRequest request = outsideNetworkRequest(r);
    QNetworkReply* reply = r.postBody ? network.post(request, *r.postBody) : network.get(request);
    // The timers belong to the pending state, not to the reply, so one may fire after the reply's
    // destruction; this pointer is null by then.
    QPointer<QNetworkReply> guarded(reply);
    std::weak_ptr<OutsidePending> weak = pending;

    // A time-out of ours aborts the reply, which then finishes as cancelled.
    auto abortFor = [weak, guarded](Timeout which) {
        const auto p = weak.lock();
        if (!p || p->finished || !guarded) return;
        // Noted before the abort, because abort() emits finished at once and the answer is
        // completed in there.
        p->answer.timeout = which;
        guarded->abort();
    };
    Clock& clock = r.clock ? *r.clock : Clock::instance();
    if (r.connectTimeout) {
        pending->connectTimer =
            clock.singleShot(*r.connectTimeout, [abortFor] { abortFor(Timeout::connect); });
        QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [weak] {
            if (const auto p = weak.lock()) p->connectTimer.reset();
        });
    }
    if (r.deadline)
        pending->deadlineTimer =
            clock.singleShot(*r.deadline, [abortFor] { abortFor(Timeout::deadline); });
    std::function<void()> onData;
    if (r.stallTimeout) {
        const Millis stall = *r.stallTimeout;
        std::function<void()> onStall = [abortFor] { abortFor(Timeout::stall); };
        pending->stallTimer = clock.createTimer();
        // Starts with the sending, so the wait for the first piece counts too: with 30 seconds,
        // that piece must come within 30 seconds, and each later one within 30 of the piece
        // before.
        pending->stallTimer->start(stall, onStall);
        onData = [weak, stall, onStall] {
            if (const auto p = weak.lock(); p && p->stallTimer)
                p->stallTimer->start(stall, onStall);
        };
    }

    // The policy set by prepare leaves a redirect waiting for a verdict, and this handler gives
    // it.
    if (r.redirects == Redirects::sameOrigin) pending->guard = OriginRedirectGuard::attach(reply);
    auto sink = r.sink;
    if (sink) {
        reply->setReadBufferSize(outsideSinkReadBuffer);
        QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, weak, sink, onData] {
            const auto p = weak.lock();
            // Read even when nobody waits any more: the read buffer is bounded, and a full one
            // would hold the transfer up.
            const QByteArray piece = reply->readAll();
            if (!p) return;
            // Counted before the status is looked at, so the dropped body of an error page still
            // matches its Content-Length and keeps the stall timer from firing.
            p->answer.receivedBytes += piece.size();
            if (onData) onData();
            if (p->answer.sinkRefused || outsideStatus(reply) != 200) return;
            if (!sink(piece)) {
                p->answer.sinkRefused = true;
                reply->abort();
            }
        });
    } else {
        pending->reader = HttpBodyReader::attach(reply, r.maxBodyBytes, onData);
    }
    if (r.onProgress) {
        QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                         [reply, onProgress = r.onProgress](qint64 received, qint64 total) {
                             // An error page's bytes are no progress of the body asked for.
                             if (outsideStatus(reply) == 200) onProgress(received, total);
                         });
    }

    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, weak, sink] {
        const auto p = weak.lock();
        if (!p || p->finished) return;
        p->finished = true;
        p->stopTimers();
        Answer& a = p->answer;
        a.status = outsideStatus(reply);
        a.error = reply->error();
        a.errorString = reply->errorString();
        a.url = reply->url();
        a.headers = reply->rawHeaderPairs();
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid()) a.contentLength = length.toLongLong();
        if (p->guard) a.refusedTarget = p->guard->refusedTarget();
        // The last bytes may arrive without a readyRead of their own. An aborted reply is already
        // closed and has nothing to read, and a refusal here needs no abort because the transfer
        // is over.
        if (sink) {
            // Anything still buffered belongs to the body.
            const QByteArray rest = reply->isOpen() ? reply->readAll() : QByteArray();
            a.receivedBytes += rest.size();
            if (!rest.isEmpty() && a.status == 200 && !a.sinkRefused && !sink(rest))
                a.sinkRefused = true;
        } else {
            a.body = p->reader->take();
            a.tooLarge = p->reader->tooLarge();
            a.receivedBytes = p->reader->receivedBytes();
        }
        // Deleted later because its own signal is still running. The completion comes last, when
        // the answer has its fields.
        reply->deleteLater();
        p->done.complete();
    });
    // A manager deleted during the transfer takes its replies along without a finished signal, and
    // the coroutine would wait forever. The handler leaves the half-destroyed reply alone, so the
    // status stays 0.
    QObject::connect(reply, &QObject::destroyed, [weak] {
        const auto p = weak.lock();
        if (!p || p->finished) return;
        p->finished = true;
        p->stopTimers();
        p->answer.gone = true;
        p->done.complete();
    });
    // Called after the handlers are connected, so a callback that aborts right away still gets a
    // completed answer.
    if (r.onSent) r.onSent(reply);

    const Future<void> ended = pending->done.future();
    co_await ended;
    // The handlers return early once finished is set, so the answer can be moved out.
    co_return std::move(pending->answer);
}
