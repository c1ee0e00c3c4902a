"""The encode options in the three faces: for the same options, the tool, Python and the C API
(libecc200_c through ctypes) make the same symbol module for module, and for the same failure say
the same message, each face putting only its own name for the option in front. The tool and the C
library come from the build (ECC200_TOOL, ECC200_C_LIBRARY; the tests are skipped without them)."""

import ctypes
import os
import subprocess

import pytest

import ecc200

from conftest import read_with_dmtx, read_with_zxing

TOOL = os.environ.get("ECC200_TOOL")
C_LIBRARY = os.environ.get("ECC200_C_LIBRARY")
pytestmark = pytest.mark.skipif(not TOOL or not C_LIBRARY, reason="the tool and the C library are not given")

# ecc200_options and ecc200_error of <ecc200/ecc200_c.h>.
C_FIELDS = ["dm144_order", "shape", "dmre", "rows", "cols", "min_rows", "min_cols", "encodation", "tilde_escapes",
            "gs1", "gs1_validation", "eci", "eci_designator", "reader_programming", "macros", "gs1_digital_link",
            "hibc", "gs_separator", "binary"]


class COptions(ctypes.Structure):
    _fields_ = [(name, ctypes.c_int) for name in C_FIELDS] + [("reserved", ctypes.c_int * 4)]


class CError(ctypes.Structure):
    _fields_ = [("status", ctypes.c_int), ("message", ctypes.c_char * 256)]


ON = 1
# Each encodation's value in the C enum (0, ECC200_ENCODATION_DEFAULT, is the optimal encoder).
ENCODATIONS = {"optimal": 1, "ascii": 2, "c40": 3, "text": 4, "x12": 5, "edifact": 6, "base256": 7, "standard": 8}

# name, data, the tool's arguments, Python's keywords, the C fields, and each face's prefix (tool, Python, C).
CASES = [
    *[(f"too long, {name}", b"A" * 3000, ["-e", name], {"encodation": name}, {"encodation": value}, ("", "", ""))
      for name, value in ENCODATIONS.items()],
    ("input too long", b"A" * 4096, [], {}, {}, ("", "", "")),
    ("not a size", b"A", ["--size", "15x15"], {"size": "15x15"}, {"rows": 15, "cols": 15}, ("", "", "")),
    ("DMRE size without DMRE", b"A", ["--size", "8x48"], {"size": (8, 48)}, {"rows": 8, "cols": 48}, ("", "", "")),
    ("no such rectangle", b"A", ["--shape", "rect", "--min-size", "20x20"], {"shape": "rect", "min_size": "20x20"},
     {"shape": 1, "min_rows": 20, "min_cols": 20}, ("", "", "")),
    ("side out of range", b"A", ["--min-size", "200x200"], {"min_size": (200, 200)},
     {"min_rows": 200, "min_cols": 200}, ("--min-size: ", "min_size: ", "min_rows, min_cols: ")),
    ("ECI out of range", b"A", ["--eci", "1000000"], {"eci": 1000000}, {"eci": ON, "eci_designator": 1000000},
     ("--eci: ", "eci: ", "eci_designator: ")),
    ("invalid GS1 data", b"[01]09506000134353", ["--gs1"], {"gs1": True}, {"gs1": ON}, ("", "", "")),
    ("invalid Digital Link", b"https://id.gs1.org/01/09506000134352?17=201335", ["--gs1-digital-link"],
     {"gs1_digital_link": True}, {"gs1_digital_link": ON}, ("", "", "")),
    ("invalid HIBC data", b"A123BJC5D6E7X", ["--hibc"], {"hibc": True}, {"hibc": ON}, ("", "", "")),
    ("HIBC in a forced scheme", b"A123BJC5D6E7X", ["--hibc", "-e", "c40"], {"hibc": True, "encodation": "c40"},
     {"hibc": ON, "encodation": 3}, ("", "", "")),
]


# name, data, the tool's arguments, Python's keywords, the C fields, and what both readers give back
# (None: not both read it as such, noted beside the case).
GS1 = b"[01]09506000134352[17]201225[10]ABC123"
MACRO = b"[)>\x1e05\x1d0104012345123452\x1e\x04"
DIGITAL_LINK = b"https://id.gs1.org/01/09506000134352/10/ABC123?17=201225"
SYMBOLS = [
    ("defaults", b"Datamatrix 0042", [], {}, {}, b"Datamatrix 0042"),
    ("rectangle", b"SN12345678", ["--shape", "rect"], {"shape": "rectangle"}, {"shape": 1}, b"SN12345678"),
    ("any shape", b"SN12345678AB", ["--shape", "any"], {"shape": "any"}, {"shape": 2}, b"SN12345678AB"),
    ("DMRE rectangle", b"LOT 4711 LOT 4711", ["--shape", "rect", "--dmre"], {"shape": "rect", "dmre": True},
     {"shape": 1, "dmre": ON}, None),  # libdmtx reads no DMRE
    ("exact size", b"ABC123", ["--size", "16x48"], {"size": (16, 48)}, {"rows": 16, "cols": 48}, b"ABC123"),
    ("minimum size", b"ABC123", ["--shape", "any", "--min-size", "012x036"], {"shape": "any", "min_size": "12x36"},
     {"shape": 2, "min_rows": 12, "min_cols": 36}, b"ABC123"),
    *[(f"encodation {name}", b"ABC*DEF>GHI 12345 abc", ["-e", name], {"encodation": name}, {"encodation": value},
       b"ABC*DEF>GHI 12345 abc") for name, value in ENCODATIONS.items()],
    ("tilde escapes", b"A~066~067", ["--tilde"], {"tilde": True}, {"tilde_escapes": ON}, b"ABC"),
    ("GS1", GS1, ["--gs1"], {"gs1": True}, {"gs1": ON}, None),  # both read FNC1 as GS1 data: ]d2
    ("GS1 unchecked", b"[01]09506000134353", ["--gs1", "--no-gs1-validation"],
     {"gs1": True, "gs1_validation": False}, {"gs1": ON, "gs1_validation": 2}, None),
    ("ECI typed with zeros", "h\u00e9llo".encode(), ["--eci", "000026"], {"eci": 26},
     {"eci": ON, "eci_designator": 26}, None),  # libdmtx gives the designator back as a byte
    ("144 x 144 industry order", b"7" * 3116, ["--dm144", "industry"], {"dm144_order": "industry"},
     {"dm144_order": 1}, None),  # each reader reads one order only
    ("reader programming", b"ABC", ["--reader-programming"], {"reader_programming": True},
     {"reader_programming": ON}, None),  # read as programming, not data
    ("no macros", MACRO, ["--no-macros"], {"macros": False}, {"macros": 2}, MACRO),
    ("GS1 Digital Link", DIGITAL_LINK, ["--gs1-digital-link"], {"gs1_digital_link": True},
     {"gs1_digital_link": ON}, DIGITAL_LINK),
    ("HIBC", b"A123BJC5D6E71/$$52001510X3", ["--hibc"], {"hibc": True}, {"hibc": ON},
     b"+A123BJC5D6E71/$$52001510X3C"),
    ("GS separator", b"[01]09506000134352[10]ABC[21]123", ["--gs1", "--gs-separator"],
     {"gs1": True, "gs_separator": True}, {"gs1": ON, "gs_separator": ON}, None),  # ]d2: test_encode.py
]


def tool_rows(data, args, tmp_path):
    out = tmp_path / "x.txt"
    run = subprocess.run([TOOL, *args, "-i", "-", "-o", str(out)], input=data, capture_output=True)
    assert run.returncode == 0, run.stderr
    return out.read_text().splitlines()


def python_rows(symbol):
    return ["".join("1" if m else "0" for m in row) for row in symbol.modules.tolist()]


def c_rows(data, fields):
    library = ctypes.CDLL(C_LIBRARY)
    library.ecc200_symbol_modules.restype = ctypes.POINTER(ctypes.c_ubyte)
    options, error, symbol = COptions(**fields), CError(), ctypes.c_void_p()
    status = library.ecc200_encode(data, ctypes.c_size_t(len(data)), ctypes.byref(options), ctypes.byref(symbol),
                                   ctypes.byref(error))
    assert status == 0, error.message
    try:
        rows, cols = library.ecc200_symbol_rows(symbol), library.ecc200_symbol_cols(symbol)
        modules = library.ecc200_symbol_modules(symbol)
        return ["".join(str(modules[r * cols + c]) for c in range(cols)) for r in range(rows)]
    finally:
        library.ecc200_symbol_free(symbol)


@pytest.mark.parametrize("name, data, args, keywords, fields, read", SYMBOLS, ids=[s[0] for s in SYMBOLS])
def test_every_face_makes_the_same_symbol(name, data, args, keywords, fields, read, tmp_path):
    symbol = ecc200.encode(data, **keywords)
    rows = python_rows(symbol)
    assert tool_rows(data, args, tmp_path) == rows
    assert c_rows(data, fields) == rows
    pixels = symbol.raster(scale=3)
    assert read_with_zxing(pixels) is not None
    if read is not None:
        assert read_with_zxing(pixels) == read and read_with_dmtx(pixels) == read


def tool_message(data, args, tmp_path):
    run = subprocess.run([TOOL, *args, "-i", "-", "-o", str(tmp_path / "x.png")], input=data, capture_output=True)
    assert run.returncode in (1, 2) and not (tmp_path / "x.png").exists()
    assert run.stderr.startswith(b"ecc200: ") and run.stderr.endswith(b"\n") and run.stderr.count(b"\n") == 1
    return run.stderr[len(b"ecc200: "):-1].decode()


def python_message(data, keywords):
    with pytest.raises(ecc200.Error) as raised:
        ecc200.encode(data, **keywords)
    return str(raised.value)


def c_message(data, fields):
    library = ctypes.CDLL(C_LIBRARY)
    options, error, symbol = COptions(**fields), CError(), ctypes.c_void_p()
    status = library.ecc200_encode(data, ctypes.c_size_t(len(data)), ctypes.byref(options), ctypes.byref(symbol),
                                   ctypes.byref(error))
    assert status != 0 and status == error.status and not symbol.value
    return error.message.decode()


@pytest.mark.parametrize("name, data, args, keywords, fields, prefixes", CASES, ids=[c[0] for c in CASES])
def test_every_face_says_the_same(name, data, args, keywords, fields, prefixes, tmp_path):
    tool, python, c = prefixes
    said_by_tool = tool_message(data, args, tmp_path)
    assert said_by_tool.startswith(tool)
    message = said_by_tool[len(tool):]
    assert python_message(data, keywords) == python + message
    # The C message is cut to fit its 256 bytes.
    assert c_message(data, fields) == (c + message)[:255]
    if name.startswith("too long"):
        assert message.startswith("needs ") and message.endswith(" data codewords; 144x144 holds 1558")
