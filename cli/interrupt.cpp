/*
 * Keeps the latest signal caught in one atomic, which the handler stores and Interrupted() reads;
 * nothing here sets it back to 0.
 */
#include "cli/interrupt.h"

#include <atomic>
#include <csignal>

namespace ecc200::cli {

namespace {

std::atomic<int> caught{0};
static_assert(std::atomic<int>::is_always_lock_free, "the handler may only touch a lock-free atomic");

extern "C" void OnSignal(int signal)
{
    caught.store(signal);
}

} // namespace

void CatchInterrupts()
{
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction old {};
        if (sigaction(signal, nullptr, &old) != 0 || old.sa_handler == SIG_IGN)
            continue;
        // The flags stay 0, without SA_RESTART, so a blocked read or write returns with EINTR.
        struct sigaction action {};
        action.sa_handler = OnSignal;
        sigemptyset(&action.sa_mask);
        sigaction(signal, &action, nullptr);
    }
}

int Interrupted()
{
    return caught.load();
}

} // namespace ecc200::cli
