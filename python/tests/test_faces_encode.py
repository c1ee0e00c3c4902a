"""One message for one failure: the tool, Python and the C API say the same for the same failure,
each face putting only its own name for the option in front. The tool and libecc200_c come from
the build (ECC200_TOOL, ECC200_C_LIBRARY; the test is skipped where they are not given)."""

import ctypes
import os
import subprocess

import pytest

import ecc200

TOOL = os.environ.get("ECC200_TOOL")
C_LIBRARY = os.environ.get("ECC200_C_LIBRARY")
pytestmark = pytest.mark.skipif(not TOOL or not C_LIBRARY, reason="the tool and the C library are not given")

# ecc200_options and ecc200_error of <ecc200/ecc200_c.h>.
C_FIELDS = ["dm144_order", "shape", "dmre", "rows", "cols", "min_rows", "min_cols", "encodation", "tilde_escapes",
            "gs1", "gs1_validation", "eci", "eci_designator", "reader_programming", "macros"]


class COptions(ctypes.Structure):
    _fields_ = [(name, ctypes.c_int) for name in C_FIELDS] + [("reserved", ctypes.c_int * 8)]


class CError(ctypes.Structure):
    _fields_ = [("status", ctypes.c_int), ("message", ctypes.c_char * 256)]


ON = 1
ENCODATIONS = ["standard", "optimal", "ascii", "c40", "text", "x12", "edifact", "base256"]  # in the C enum's order

# name, data, the tool's arguments, Python's keywords, the C fields, and each face's prefix (tool, Python, C).
CASES = [
    *[(f"too long, {name}", b"A" * 3000, ["-e", name], {"encodation": name}, {"encodation": value}, ("", "", ""))
      for value, name in enumerate(ENCODATIONS)],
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
]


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
