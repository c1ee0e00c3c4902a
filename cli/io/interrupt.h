// Ctrl-C, SIGTERM and SIGHUP while the tool works: the handler only records
// the signal. Writes then fail (cli/io/sink.h), so the file being written is
// dropped and its temporary file removed; a read waiting for input ends
// (cli/io/input.h: the handler is installed without SA_RESTART); a batch starts
// no new line; main says "interrupted" and ends by the same signal, as
// shells expect. A signal that was ignored when the tool started stays ignored.
//
// InterruptsHeldBack: while it lives (or until end()), the three signals are
// blocked in this thread and in the threads it starts, which inherit the
// mask. A batch starts its workers so, and the thread that reads the list
// takes the signal, and with it any read it waits in.
#pragma once

#include <csignal>

namespace ecc200::cli {

void CatchInterrupts();
int Interrupted(); // the signal caught, 0 if none

class InterruptsHeldBack {
  public:
    InterruptsHeldBack();
    ~InterruptsHeldBack() { end(); }
    InterruptsHeldBack(const InterruptsHeldBack&) = delete;
    InterruptsHeldBack& operator=(const InterruptsHeldBack&) = delete;
    void end();

  private:
    sigset_t old_{};
    bool held_ = false;
};

} // namespace ecc200::cli
