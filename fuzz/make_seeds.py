#!/usr/bin/env python3
"""Writes the seed corpora, one file a case, named after what it covers: the
encode fuzzer's into fuzz/corpus/, the createCode fuzzer's (four floats, dpi,
module size, margin x and y, then the data) into fuzz/corpus-create-code/.
Run again after adding a case; crash inputs found by a fuzzer are kept beside
these as regression-*."""
import math
import pathlib
import struct

CAPACITIES = [3, 5, 8, 12, 18, 22, 30, 36, 44, 62, 86, 114, 144, 174, 204, 280,
              368, 456, 576, 696, 816, 1050, 1304, 1558]
SIZES = [10, 12, 14, 16, 18, 20, 22, 24, 26, 32, 36, 40, 44, 48, 52, 64, 72, 80,
         88, 96, 104, 120, 132, 144]


def seeds():
    yield "worked-datamatrix", b"Datamatrix"
    yield "worked-123456", b"123456"
    yield "empty", b""
    for size, capacity in zip(SIZES, CAPACITIES):
        # digit pairs: 2 digits a codeword; one digit more needs one codeword more
        yield f"size-{size}-full-digits", b"7" * (2 * capacity)
        yield f"size-{size}-over-by-one", b"7" * (2 * capacity + 1)
    yield "capacity-3115-digits", b"1" * 3115
    yield "capacity-3116-digits-and-letter", b"1" * 3116 + b"A"
    yield "capacity-2334-capitals", b"Q" * 2334
    yield "capacity-2335-capitals", b"Q" * 2335
    for tail in [b"", b"F", b"FG", b"a", b"Fa", b"FGa", b"!", b"!F", b" \"", b"\\", b"|", b"\x01",
                 b"\x7f", b"abcd", b"12345", b"\x80"]:
        yield f"c40-tail-{tail.hex() or 'none'}", b"ABCDE" + tail
    for tail in [b"", b"f", b"fg", b"A", b"fA", b"fgA", b"\x00", b"!", b"ABCDEFGH", b"`", b"12345", b"\xe9"]:
        yield f"text-tail-{tail.hex() or 'none'}", b"abcde" + tail
    yield "c40-text-c40", b"ABCDE fghij KLMNO"
    for length in [1, 3, 4, 249, 250, 1555, 1556]:
        yield f"base256-{length}", bytes(128 + i % 128 for i in range(length))
    yield "base256-between-ascii", b"x" + bytes(range(128, 256)) + b"y" + bytes([255] * 300) + b"z"
    for name, text in [("pair", b"~065~066"), ("127", b"~127"), ("128-vanishes", b"~128"),
                       ("999", b"~999"), ("minus", b"~-01"), ("plus", b"~+65"), ("space", b"~ 65"),
                       ("four-digits", b"~1234"), ("abc-is-zero", b"~abc"), ("zero-inside", b"x~000y"),
                       ("double", b"~~065"), ("126", b"~126"), ("short-at-end", b"A~12"),
                       ("alone", b"~"), ("after-a", b"A~"), ("nul-escape-then-letters", b"~000abcdef"),
                       ("escapes-in-c40", b"ABCDE~033FG"), ("escape-in-base256", b"\x80\x81~065\x82\x83")]:
        yield f"tilde-{name}", text
    yield "tilde-4095-fits", b"~000" * 1023 + b"abc"
    yield "tilde-4096-refused", b"~000" * 1024
    yield "length-4200-refused", b"~000" * 1050
    yield "length-4095-digits-refused", b"5" * 4095
    yield "nul-in-middle", b"ABC\x00DEF\x80\x81\x82\x83"
    yield "nul-first", b"\x00abcdefgh"
    # X12 and EDIFACT runs that end around the end of a symbol, with the tails
    # the room left decides: none, one ASCII codeword, a digit pair, Upper Shift
    for capacity in [8, 22, 144]:
        for delta in [-1, 0, 1]:
            for tail in [b"", b"a", b"12", b"\xe9"]:
                x12 = (b"AB1*C>\r D9" * 200)[:(capacity - 1) // 2 * 3 + delta]
                edifact = (b"A+B:C'D?1." * 200)[:(capacity - 1) // 3 * 4 + delta]
                yield f"x12-capacity-{capacity}-{delta:+d}-tail-{tail.hex() or 'none'}", x12 + tail
                yield f"edifact-capacity-{capacity}-{delta:+d}-tail-{tail.hex() or 'none'}", edifact + tail
    yield "every-scheme", b"ABCDEFGH abcdefgh 1234567890 A*B>C\r UNB+UNOC:3' \xe9\xe8\xe7\xe6\xe5 \x01\x02"


def create_code_seeds():
    nan, inf = math.nan, math.inf
    cases = {
        "defaults-300dpi": (300, 1, 5, 5, b"Datamatrix"),
        "empty-96dpi": (96, 1, 5, 5, b""),
        "small-modules-600dpi": (600, 0.5, 0, 0, b"123456"),
        "dpi-thousandth": (1e-3, 1, 5, 5, b"Datamatrix"),
        "dpi-1e9": (1e9, 1, 5, 5, b"A"),
        "dpi-nan": (nan, 1, 5, 5, b"A"),
        "dpi-inf": (inf, 1, 5, 5, b"A"),
        "dpi-negative": (-300, 1, 5, 5, b"A"),
        "module-zero": (300, 0, 5, 5, b"A"),
        "module-negative": (300, -1, 5, 5, b"A"),
        "module-1e30": (300, 1e30, 5, 5, b"A"),
        "module-nan": (300, nan, 5, 5, b"A"),
        "margins-zero": (300, 1, 0, 0, b"A"),
        "margins-negative": (300, 1, -5, -5, b"A"),
        "margins-1e30": (300, 1, 1e30, 1e30, b"A"),
        "margins-nan": (300, 1, nan, nan, b"A"),
        "does-not-fit": (300, 1, 5, 5, b"1" * 3118),
        "largest-symbol": (25.4, 1, 1, 1, b"9" * 3116),
    }
    for name, (dpi, module, mx, my, data) in cases.items():
        yield name, struct.pack("<4f", dpi, module, mx, my) + data


def main():
    here = pathlib.Path(__file__).resolve().parent
    for folder, cases in (("corpus", seeds()), ("corpus-create-code", create_code_seeds())):
        (here / folder).mkdir(exist_ok=True)
        for name, data in cases:
            (here / folder / name).write_bytes(data)


if __name__ == "__main__":
    main()
