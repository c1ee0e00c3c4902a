// Ctrl-C, SIGTERM and SIGHUP while the tool works: the handler only records
// the signal. Writes then fail (cli/sink.h), so the file being written is
// dropped and its temporary file removed; a batch starts no new line; main
// says "interrupted" and exits with 128 + the signal, as shells expect.
// A signal that was ignored when the tool started stays ignored.
#pragma once

namespace ecc200::cli {

void CatchInterrupts();
int Interrupted(); // the signal caught, 0 if none

} // namespace ecc200::cli
