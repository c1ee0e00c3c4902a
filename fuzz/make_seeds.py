#!/usr/bin/env python3
"""Writes the seed corpora, one file a case, named after what it covers: the
encode fuzzer's into fuzz/corpus/, the createCode fuzzer's (four floats, dpi,
module size, margin x and y, then the data) into fuzz/corpus-create-code/, the
message fuzzer's (the road's byte, then data; tests/support/message_checks.h)
into fuzz/corpus-message/.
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


GS1_CHECKED, GS1_UNCHECKED, ECI, APPEND, PROGRAMMING = range(5)


def message_seeds():
    gs1 = {
        "pharma-bracketed": b"[01]09506000134352[17]201225[10]ABC123[21]12345",
        "pharma-parenthesised": b"(01)09506000134352(17)201225(10)ABC123(21)12345",
        "pharma-raw": b"010950600013435217201225" b"10ABC123\x1d" b"2112345",
        "sscc": b"[00]376104250021234569",
        "udi": b"[01]09506000134352[11]240101[17]290101[10]A1B2C3[21]SN0001",
        "c40-run": b"[01]09506000134352[10]ABCDEFGHIJKLMNOPQRST[21]XYZWVUTSR",
        "text-run": b"[01]09506000134352[10]abcdefghijklmnop[21]qrstuvw",
        "c40-ends-in-fnc1": b"[10]ABCDE[21]12345[01]09506000134352",
        "check-digit": b"(01)09506000134353",
        "not-a-date": b"[01]09506000134352[17]201331",
        "requires": b"[21]12345",
        "excludes": b"[01]09506000134352[02]09506000134352[37]1",
        "unknown-ai": b"[01]09506000134352[23]5",
        "coupon": b"[8110]0614141123456151101233251231" b"90010",
        "iban": b"[8007]GB82WEST12345698765432[415]9506000134352[8020]X",
        "digsig": b"[00]376104250021234569[8030]ab-_9==",
        "bad-bracket": b"[01]09506000134352[1]",
        "empty": b"",
    }
    for name, data in gs1.items():
        yield f"gs1-{name}", bytes([GS1_CHECKED]) + data
    yield "gs1-unchecked-check-digit", bytes([GS1_UNCHECKED]) + b"(01)09506000134353"
    yield "gs1-unchecked-unknown", bytes([GS1_UNCHECKED]) + b"[99]X\x1d[0A]\x80\x81\x82\x83\x84"
    yield "gs1-unchecked-raw", bytes([GS1_UNCHECKED]) + b"01123\x1d" b"99X"

    def eci(value):
        return value.to_bytes(3, "big")
    yield "eci-utf8", bytes([ECI]) + eci(26) + "Grüße €".encode()
    yield "eci-none-then-latin1", bytes([ECI]) + eci(0) + b"abc\xff" + eci(3) + b"caf\xe9"
    yield "eci-two-codewords", bytes([ECI]) + eci(1000) + b"x\xff" + eci(16382) + b"y"
    yield "eci-three-codewords", bytes([ECI]) + eci(999999) + b"ABCDEFGH"
    yield "eci-empty-pieces", bytes([ECI]) + b"\xff\xff\xff"
    yield "append-two", bytes([APPEND, 2]) + b"HELLO WORLD 1234567890"
    yield "append-sixteen", bytes([APPEND, 16]) + bytes(range(32, 127)) * 4
    yield "append-fewest", bytes([APPEND, 0]) + b"7" * 5000
    yield "append-one-refused", bytes([APPEND, 1]) + b"ABC"
    yield "append-one-byte", bytes([APPEND, 0]) + b"A"
    yield "programming", bytes([PROGRAMMING, 1]) + b"SETUP123"
    yield "macro-05", bytes([PROGRAMMING, 0]) + b"[)>\x1e05\x1d1JUN123456789\x1e\x04"
    yield "macro-06", bytes([PROGRAMMING, 0]) + b"[)>\x1e06\x1d25S12345\x1dQ10\x1e\x04"
    yield "macro-with-programming", bytes([PROGRAMMING, 1]) + b"[)>\x1e05\x1dX\x1e\x04"
    yield "macro-no-trailer", bytes([PROGRAMMING, 0]) + b"[)>\x1e05\x1dX"


def main():
    here = pathlib.Path(__file__).resolve().parent
    for folder, cases in (("corpus", seeds()), ("corpus-create-code", create_code_seeds()),
                          ("corpus-message", message_seeds())):
        (here / folder).mkdir(exist_ok=True)
        for name, data in cases:
            (here / folder / name).write_bytes(data)


if __name__ == "__main__":
    main()
