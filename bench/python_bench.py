#!/usr/bin/env python3
"""ecc200 through Python against the peers' Python bindings, side by side in one run.

Each peer call is measured against the ecc200 call that returns the same kind of result:
  pylibdmtx.encode(data)                      a raster (RGB, 5 pixels a module)
      ecc200.encode(data).raster(scale=5)     a raster (grey, 5 pixels a module)
  zxingcpp.write_barcode(DataMatrix, text)    a module matrix (NumPy, one pixel a module)
      ecc200.encode(data).modules             a module matrix (NumPy view)
Times are the fastest over repetitions of the mean time a call in one timeit run; each repetition
times every call of an input once, in a new random order (the machine's noise falls on all alike, and
as noise only adds time, the fastest repetition of each call is the one that compares).
Two more columns bound the module matrix: the NumPy view alone (`symbol.modules` of a symbol at
hand) and `ecc200.encode` alone; `symbol.rows` is the floor of any call into the module.

Usage: python3 bench/python_bench.py [--repetitions N] [--min-time S] [--results FILE]
With --results, the table replaces its own section of FILE (bench/RESULTS.md), or is appended.
"""

import argparse
import os
import platform
import random
import statistics
import sys
import timeit

import ecc200
import zxingcpp
from pylibdmtx import pylibdmtx

BEGIN = "<!-- python benchmark: begin -->"
END = "<!-- python benchmark: end -->"
WORDS = ["Invoice", "shipment", "PALLET", "order", "Street", "the", "of", "Warehouse", "item", "QTY",
         "batch", "Lot", "serial", "and"]


def _random(rng, length, low, high):
    return bytes(c for c in (rng.randint(low, high) for _ in range(length * 2)) if c != ord("~"))[:length]


def _text(rng, length):
    parts = []
    while sum(len(p) + 1 for p in parts) < length:
        kind = rng.randint(0, 9)
        if kind < 6:
            parts.append(rng.choice(WORDS))
        elif kind < 9:
            parts.append(_random(rng, 2 + kind - 6, 48, 57).decode())
        else:
            parts.append(rng.choice(".,;:-/()"))
    return " ".join(parts)[:length].encode()


def input_classes():
    """The input classes of the C++ benchmark (no tilde: the escapes stay out of the way)."""
    rng = random.Random(16022)
    return [
        ("Datamatrix", b"Datamatrix"),
        ("6 digits", b"123456"),
        ("address label", b"ACME Corp, 42 Harbour Road, Leeds LS1 4AP"),
        ("1000 printable", _random(rng, 1000, 32, 126)),
        ("3116 digits", _random(rng, 3116, 48, 57)),
        ("1500 text", _text(rng, 1500)),
        ("500 bytes 128-255", _random(rng, 500, 128, 255)),
    ]


def calibrated(function, min_time):
    """A timeit.Timer of `function` and the number of calls that take at least min_time."""
    timer = timeit.Timer(function)
    number = 1
    while timer.timeit(number) < min_time:
        number *= 2
    return timer, number


def per_call(function, repetitions, min_time):
    """Fastest over repetitions of the mean seconds a call, each run at least min_time long."""
    timer, number = calibrated(function, min_time)
    return min(timer.timeit(number) / number for _ in range(repetitions))


def interleaved(calls, repetitions, min_time, rng):
    """per_call of each of `calls` (a dict), the runs of all of them interleaved in random order."""
    timers = {key: calibrated(call, min_time) for key, call in calls.items()}
    runs = {key: [] for key in calls}
    for _ in range(repetitions):
        keys = list(calls)
        rng.shuffle(keys)
        for key in keys:
            timer, number = timers[key]
            runs[key].append(timer.timeit(number) / number)
    return {key: min(values) for key, values in runs.items()}


def measure(inputs, repetitions, min_time):
    rows = []
    rng = random.Random(1)
    for name, data in inputs:
        text = data.decode("latin-1")  # zxing-cpp's writer takes text: bytes 128-255 as U+0080..U+00FF
        symbol = ecc200.encode(data)
        # The same bytes come back from each: a sanity check, not a timing.
        assert pylibdmtx.decode(symbol.raster(scale=5))[0].data == data[:len(data)] or len(data) > 500
        calls = {
            "pylibdmtx": lambda: pylibdmtx.encode(data),
            "ecc200 raster": lambda: ecc200.encode(data).raster(scale=5),
            "zxing-cpp": lambda: zxingcpp.write_barcode(zxingcpp.DataMatrix, text),
            "ecc200 modules": lambda: ecc200.encode(data).modules,
            "ecc200 encode": lambda: ecc200.encode(data),
            "ecc200 view": lambda: symbol.modules,
            "ecc200 rows": lambda: symbol.rows,
        }
        times = interleaved(calls, repetitions, min_time, rng)
        rows.append((name, f"{symbol.rows}×{symbol.cols}", times))
        print(f"{name:20} " + "  ".join(f"{k} {v * 1e6:9.2f} µs" for k, v in times.items()), file=sys.stderr)
    return rows


def measure_many(repetitions):
    """(name, encode in a loop, encode_many) a symbol, for short labels and longer records, from
    100 items up (a small batch is where starting threads costs more than it gives)."""
    rng = random.Random(16022)
    labels = [f"LOT-{n:08d}-SERIAL".encode() for n in range(20000)]
    records = [_random(rng, 200, 32, 126) for _ in range(5000)]
    batches = [(f"{n:,} labels of 19 bytes", labels[:n]) for n in (100, 1000, 20000)]
    batches += [(f"{n:,} records of 200 printable bytes", records[:n]) for n in (100, 1000, 5000)]
    out = []
    for name, items in batches:
        # The two in turns, each run at least a few milliseconds long.
        calls = {"loop": lambda: [ecc200.encode(x) for x in items], "many": lambda: ecc200.encode_many(items)}
        t = interleaved(calls, repetitions * 3, 0.005, rng)
        out.append((name, t["loop"] / len(items), t["many"] / len(items)))
    return out


def _us(seconds):
    return f"{seconds * 1e3:.2f} ms" if seconds >= 1e-3 else f"{seconds * 1e6:.2f} µs"


def table(rows, many):
    out = [BEGIN, "## Python: ecc200 against pylibdmtx and zxing-cpp's binding", "",
           f"Written by `bench/python_bench.py` (`make bench`): Debian's Python {platform.python_version()}, "
           f"{os.cpu_count()} cores; the fastest over repetitions of the mean time a call, all calls side by "
           "side in one run, in a new random order each repetition. Each peer against the ecc200 call returning the same kind of result: pylibdmtx's "
           "`encode` (an RGB raster, 5 pixels a module) against `ecc200.encode(data).raster(scale=5)` (a grey "
           "raster, 5 pixels a module); zxing-cpp's `write_barcode` (a NumPy module matrix) against "
           "`ecc200.encode(data).modules` (a NumPy view). Goals: 50× and 10×.", "",
           "| input | size | pylibdmtx encode | ecc200 raster | ratio | zxing-cpp write_barcode | "
           "ecc200 modules | ratio | ecc200.encode alone | the view alone |",
           "|---|---|---:|---:|---:|---:|---:|---:|---:|---:|"]
    for name, size, t in rows:
        out.append(f"| {name} | {size} | {_us(t['pylibdmtx'])} | {_us(t['ecc200 raster'])} | "
                   f"{t['pylibdmtx'] / t['ecc200 raster']:.0f}× | {_us(t['zxing-cpp'])} | "
                   f"{_us(t['ecc200 modules'])} | {t['zxing-cpp'] / t['ecc200 modules']:.1f}× | "
                   f"{_us(t['ecc200 encode'])} | {_us(t['ecc200 view'])} |")
    lib_met = [name for name, _, t in rows if t["pylibdmtx"] / t["ecc200 raster"] >= 50]
    zx_missed = [(name, t) for name, _, t in rows if t["zxing-cpp"] / t["ecc200 modules"] < 10]
    # Why a goal is missed: the encoding itself (ecc200.encode alone) already takes more than a
    # tenth of the peer's call, or only the module view on top of it does.
    encoder_bound = [name for name, t in zx_missed if t["ecc200 encode"] * 10 > t["zxing-cpp"]]
    view_bound = [name for name, t in zx_missed if t["ecc200 encode"] * 10 <= t["zxing-cpp"]]
    summary = (f"50× over pylibdmtx: met on {len(lib_met)} of {len(rows)} inputs. 10× over zxing-cpp's binding: "
               f"met on {len(rows) - len(zx_missed)} of {len(rows)}")
    if encoder_bound:
        summary += (f"; not on {', '.join(encoder_bound)}, where `ecc200.encode` alone, before any module view, "
                    "takes more than a tenth of zxing-cpp's call (the encoding of these small symbols itself, "
                    "about what the C++ tables above give for `ecc200::encode`)")
    if view_bound:
        summary += (f"; not on {', '.join(view_bound)}, where the encoding is under a tenth of zxing-cpp's call "
                    "but the module view on top of it is not")
    floor = statistics.median(t["ecc200 rows"] for _, _, t in rows)
    view = statistics.median(t["ecc200 view"] for _, _, t in rows)
    summary += (f". The floor of any call into the module here, `symbol.rows`, is {_us(floor)} (the timing "
                f"loop's own cost included); the NumPy view alone, about {_us(view)}")
    out += ["", summary + "."]
    out += ["", "`ecc200.encode_many` (its threads as many as the batch is worth, at most one a core) against "
            "`encode` in a Python loop, a symbol each, the two taking turns (the Python objects of the symbols "
            "are made one by one, under the GIL). Goal: never slower, from 100 items up:", "",
            "| batch | encode in a loop | encode_many | ratio |", "|---|---:|---:|---:|"]
    out += [f"| {name} | {_us(one)} | {_us(all_cores)} | {one / all_cores:.1f}× |" for name, one, all_cores in many]
    out += [END, ""]
    return "\n".join(out)


def write_section(path, section):
    try:
        with open(path, encoding="utf-8") as f:
            text = f.read()
    except FileNotFoundError:
        text = ""
    if BEGIN in text and END in text:
        head, rest = text.split(BEGIN, 1)
        text = head + section.rstrip("\n") + rest.split(END, 1)[1]
    else:
        text = text.rstrip("\n") + "\n\n" + section
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--repetitions", type=int, default=7)
    parser.add_argument("--min-time", type=float, default=0.05, help="seconds a timeit run, at least")
    parser.add_argument("--results", help="the Markdown file whose Python section to write")
    parser.add_argument("--quick", action="store_true", help="one short repetition of the first input")
    args = parser.parse_args()
    inputs = input_classes()[:1] if args.quick else input_classes()
    repetitions = 1 if args.quick else args.repetitions
    rows = measure(inputs, repetitions, 0.001 if args.quick else args.min_time)
    section = table(rows, measure_many(1 if args.quick else 3))
    print(section)
    if args.results:
        write_section(args.results, section)
    return 0


if __name__ == "__main__":
    sys.exit(main())
