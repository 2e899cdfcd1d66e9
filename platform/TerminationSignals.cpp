#include "platform/TerminationSignals.h"

#include "platform/ProcessGroups.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The handler only writes the signal's number here; the event loop does the rest.
int wakePipe[2] = {-1, -1};

void onTerminationSignal(int signalNumber)
{
    const int savedErrno = errno;
    const auto number = static_cast<unsigned char>(signalNumber);
    // A full pipe already holds a signal that waits to be handled: nothing is lost.
    [[maybe_unused]] const ssize_t written = ::write(wakePipe[1], &number, 1);
    errno = savedErrno;
}

void endChildrenAndQuit(QSocketNotifier* notifier)
{
    unsigned char first = 0;
    unsigned char number = 0;
    while (::read(wakePipe[0], &number, 1) == 1) {
        if (first == 0)
            first = number;
    }
    if (first == 0)
        return;
    // The first signal decides how the program ends.
    notifier->setEnabled(false);
    LiveProcessGroups::endAll();
    QCoreApplication::exit(128 + first);
}

} // namespace

void HandleTerminationSignals(IgnoredInterrupt ignoredInterrupt)
{
    if (wakePipe[0] >= 0)
        return;
    // Without the pipe the signals keep their default action; the children still die with
    // the program through their parent-death signal.
    if (::pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto* notifier = new QSocketNotifier(wakePipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [notifier] { endChildrenAndQuit(notifier); });

    for (const int signalNumber : {SIGTERM, SIGINT, SIGHUP}) {
        struct sigaction previous {};
        ::sigaction(signalNumber, nullptr, &previous);
        const bool handledAnyway = signalNumber == SIGINT && ignoredInterrupt == IgnoredInterrupt::Handled;
        if (previous.sa_handler == SIG_IGN && !handledAnyway)
            continue;
        struct sigaction action {};
        action.sa_handler = onTerminationSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        ::sigaction(signalNumber, &action, nullptr);
    }
}
