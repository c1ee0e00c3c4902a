#include "cli/io/interrupt.h"

#include <atomic>
#include <pthread.h>

namespace ecc200::cli {

namespace {

constexpr int Signals[] = {SIGINT, SIGTERM, SIGHUP};

std::atomic<int> caught{0};
static_assert(std::atomic<int>::is_always_lock_free, "the handler may only touch a lock-free atomic");

extern "C" void OnSignal(int signal)
{
    caught.store(signal);
}

} // namespace

void CatchInterrupts()
{
    for (const int signal : Signals) {
        struct sigaction old {};
        if (sigaction(signal, nullptr, &old) != 0 || old.sa_handler == SIG_IGN)
            continue;
        struct sigaction action {};
        action.sa_handler = OnSignal;
        action.sa_flags = 0; // no SA_RESTART: a blocked read returns EINTR
        sigemptyset(&action.sa_mask);
        sigaction(signal, &action, nullptr);
    }
}

int Interrupted()
{
    return caught.load();
}

InterruptsHeldBack::InterruptsHeldBack()
{
    sigset_t blocked;
    sigemptyset(&blocked);
    for (const int signal : Signals)
        sigaddset(&blocked, signal);
    held_ = pthread_sigmask(SIG_BLOCK, &blocked, &old_) == 0;
}

void InterruptsHeldBack::end()
{
    if (held_)
        pthread_sigmask(SIG_SETMASK, &old_, nullptr);
    held_ = false;
}

} // namespace ecc200::cli
