// What must hold for GS1, ECI, structured append, reader programming and
// macro input whatever its bytes: the checks of the message fuzzer, which
// its seed corpus replays in every build.
//
// CheckMessageInput(bytes): the first byte picks the road, the rest are data:
//   0 GS1 with validation   accepted data hold only known AIs, characters of
//                           their sets, right lengths and right check digits
//                           (checked here apart from the validator); refused
//                           data carry a message
//   1 GS1 without it        anything the reader takes
//   2 ECI segments          the data split at 0xFF, each piece's first three
//                           bytes its ECI value (modulo 1000000), none for the
//                           first when they are all zero
//   3 structured append     the next byte the count asked for (modulo 17)
//   4 reader programming    (next byte odd) or plain, macros on
// Every symbol must have the smallest size, whole frames, zero syndromes, and
// data codewords that our own reader decodes back to the data: FNC1 first
// and GS after each variable-length element string, each ECI where its piece
// begins, the structured append position, count and one file id per set, 234
// first, macro header and trailer restored. Returns "" or what failed first.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace ecc200::test {

std::string CheckMessageInput(std::span<const std::uint8_t> bytes);

} // namespace ecc200::test
