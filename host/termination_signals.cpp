/*
 * Carries a signal from its handler into the event loop: handle() writes a byte to one end of a
 * socket pair, and a notifier on the other end runs onSignal(), which closes the window. The pair
 * is global because a signal handler receives no object.
 */
#include "termination_signals.h"

#include <QSocketNotifier>
#include <QWidget>

#include <sys/socket.h>
#include <unistd.h>
#include <csignal>

namespace {
int fds[2] = {-1, -1};
}

TerminationSignals::TerminationSignals(QWidget* window) : QObject(window), window_(window) {
    // Without the pair no handler is installed, and both signals keep the effect they had.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0) return;
    notifier_ = new QSocketNotifier(fds[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TerminationSignals::onSignal);
    struct sigaction action {};
    action.sa_handler = &TerminationSignals::handle;
    sigemptyset(&action.sa_mask);
    // Lets system calls interrupted by the signal resume where they can, instead of failing with
    // EINTR.
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}

TerminationSignals::~TerminationSignals() {
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGINT, SIG_DFL);
}

void TerminationSignals::handle(int) {
    // Only async-signal-safe work here: wake the event loop.
    const char byte = 1;
    [[maybe_unused]] auto written = ::write(fds[0], &byte, 1);
}

void TerminationSignals::onSignal() {
    char byte;
    // The byte must be taken out, or the notifier would keep firing for the same signal.
    [[maybe_unused]] auto read = ::read(fds[1], &byte, 1);
    if (window_) window_->close();
}
