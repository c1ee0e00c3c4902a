"""The three faces hold to one another: for every format and layout, the file Python writes is byte
for byte the file of the ecc200 tool and of the C API (libecc200_c, through ctypes) for the same
options. Each file is also read back: the rasters by zxing-cpp and libdmtx, the text formats against
the modules, and each vector format, once, rasterised by an independent renderer and read by both.

The tool and the C library are those of the native build (ECC200_TOOL, ECC200_C_LIBRARY, which
python_tests and the Python stage set); without them there is nothing to compare with."""

import ctypes
import dataclasses
import io
import os
import subprocess

import numpy as np
import pytest
from PIL import Image

import ecc200

from conftest import read_with_dmtx, read_with_zxing

TOOL = os.environ.get("ECC200_TOOL")
C_LIBRARY = os.environ.get("ECC200_C_LIBRARY")
pytestmark = pytest.mark.skipif(not (TOOL and C_LIBRARY),
                                reason="needs the tool and the C API of the native build (ECC200_TOOL, "
                                       "ECC200_C_LIBRARY)")
DATA = b"Datamatrix 0042"


@dataclasses.dataclass
class Layout:
    """The options of every face, as OutputOptions has them."""
    name: str
    scale: int = 0
    quiet_zone: int = 2
    module_size: object = 1.0  # mm, or a length with its unit ("13mil")
    margin_x: object = 5.0
    margin_y: object = 5.0
    dpi: object = 300.0  # or a resolution with its unit ("8dpmm")
    foreground: str = "000000ff"  # RRGGBBAA, or C,M,Y,K
    background: str = "ffffffff"
    rotate: int = 0
    depth: int = 1
    plain: bool = False
    terminal_colours: bool = False
    pixel_rule: str = "whole"
    ink_spread: float = 0.0
    dots: float = 0.0


LAYOUTS = [
    Layout("mm at 600 dpi", module_size=0.5, margin_x=1.5, margin_y=2.0, dpi=600),
    Layout("scale 3 quiet zone 1", scale=3, quiet_zone=1),
    Layout("colours", scale=2, foreground="1a237eff", background="ffffc0ff"),
    Layout("colours with alpha", scale=2, foreground="1a237e80", background="ffffff00"),
    Layout("mm transparent", module_size=0.4, margin_x=0.8, margin_y=0.8, dpi=254, background="ffffff00"),
    Layout("mm turned 90, 8-bit, plain, ANSI", module_size=0.5, margin_x=1.0, margin_y=1.0, rotate=90, depth=8,
           plain=True, terminal_colours=True),
    Layout("scale 4 no quiet zone turned 270", scale=4, quiet_zone=0, rotate=270),
    Layout("printer units", module_size="13mil", margin_x="0.04in", margin_y="1mm", dpi="8dpmm"),
    # 3.2 dots a module, 3 or 4 each (libdmtx 0.7.7 misses 2.4 dots of 2 or 3 on the 14 x 14 symbol)
    Layout("KZPB7 rule", module_size=0.4, margin_x=1.0, margin_y=1.0, dpi=203, pixel_rule="kzpb7"),
    Layout("ink spread", module_size=0.5, margin_x=1.0, margin_y=1.0, dpi=600, ink_spread=0.15),
    Layout("dots", scale=8, dots=0.8),
    Layout("CMYK", module_size=0.5, margin_x=1.0, margin_y=1.0, foreground="0,0,0,100", background="0,0,20,0"),
]
BLACK_ON_WHITE = ("000000ff", "ffffffff")


def _drawable(format, layout):
    """Whether the format draws the layout (the others refuse it, in every face)."""
    if "," in layout.foreground + layout.background:  # CMYK
        return format in ("eps", "ps", "pdf")
    if layout.pixel_rule == "kzpb7" and (layout.ink_spread or layout.dots) and format not in ("svg", "eps", "ps", "pdf"):
        return False
    if (layout.foreground, layout.background) != BLACK_ON_WHITE and format in ("pbm", "txt", "terminal", "zpl", "tiff"):
        return False
    alphas = [colour[6:] for colour in (layout.foreground, layout.background)]
    partial = any(alpha not in ("00", "ff") for alpha in alphas)
    if format == "bmp" and alphas != ["ff", "ff"]:
        return False
    if format == "gif" and (partial or alphas == ["00", "00"]):
        return False
    return not (partial and format in ("eps", "ps"))


CASES = [(format, layout) for layout in LAYOUTS for format in ecc200.FORMATS if _drawable(format, layout)]


def _tool_file(format, layout, tmp_path):
    args = [TOOL, "--format", format, "-o", str(tmp_path / "tool.out"), "--dpi", str(layout.dpi),
            "--fg", layout.foreground, "--bg", layout.background, "--rotate", str(layout.rotate),
            "--depth", str(layout.depth), "--color", "always" if layout.terminal_colours else "never",
            "--pixel-rule", layout.pixel_rule, "--ink-spread", str(layout.ink_spread)]
    if layout.dots:
        args += ["--dots", str(layout.dots)]
    if layout.scale:
        args += ["--scale", str(layout.scale), "--quiet-zone", str(layout.quiet_zone)]
    else:
        args += ["--module-size", str(layout.module_size), "--margin-x", str(layout.margin_x),
                 "--margin-y", str(layout.margin_y)]
    if layout.plain:
        args.append("--plain")
    subprocess.run(args + ["--", DATA.decode()], check=True, capture_output=True)
    return (tmp_path / "tool.out").read_bytes()


def _python_file(symbol, format, layout):
    def colour(text):
        return text if "," in text else "#" + text
    keywords = dict(scale=layout.scale, border=layout.quiet_zone, dpi=layout.dpi, dark=colour(layout.foreground),
                    light=colour(layout.background), rotate=layout.rotate, depth=layout.depth, plain=layout.plain,
                    colour=layout.terminal_colours, pixel_rule=layout.pixel_rule, ink_spread=layout.ink_spread,
                    dots=layout.dots)
    if not layout.scale:
        keywords.update(module_size=layout.module_size, margin_x=layout.margin_x, margin_y=layout.margin_y)
    out = io.BytesIO()
    symbol.save(out, format=format, **keywords)
    return out.getvalue()


class OutputOptions(ctypes.Structure):
    _fields_ = [("module_size", ctypes.c_float), ("margin_x", ctypes.c_float), ("margin_y", ctypes.c_float),
                ("dpi", ctypes.c_float), ("scale", ctypes.c_int), ("quiet_zone", ctypes.c_int),
                ("foreground", ctypes.c_uint32), ("background", ctypes.c_uint32), ("rotation", ctypes.c_int),
                ("png_depth", ctypes.c_int), ("plain_pbm", ctypes.c_int), ("terminal_colours", ctypes.c_int),
                ("pixel_rule", ctypes.c_int), ("ink_spread", ctypes.c_float), ("dot_diameter", ctypes.c_float),
                ("foreground_cmyk", ctypes.c_uint32), ("background_cmyk", ctypes.c_uint32), ("cmyk", ctypes.c_int),
                ("reserved", ctypes.c_int * 2)]


class Error(ctypes.Structure):
    _fields_ = [("status", ctypes.c_int), ("message", ctypes.c_char * 256)]


ON, OFF, NO_MARGIN, NO_QUIET_ZONE = 1, 2, -1.0, -1


def _c_file(format, layout):
    c = ctypes.CDLL(C_LIBRARY)
    c.ecc200_write_alloc.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.POINTER(OutputOptions),
                                     ctypes.POINTER(ctypes.c_void_p), ctypes.POINTER(ctypes.c_size_t),
                                     ctypes.POINTER(Error)]
    c.ecc200_format_from_name.argtypes = [ctypes.c_char_p]
    c.ecc200_free.argtypes = [ctypes.c_void_p]
    c.ecc200_symbol_free.argtypes = [ctypes.c_void_p]
    symbol, error = ctypes.c_void_p(), Error()
    assert c.ecc200_encode(DATA, ctypes.c_size_t(len(DATA)), None, ctypes.byref(symbol), ctypes.byref(error)) == 0
    c.ecc200_parse_length.argtypes = [ctypes.c_char_p, ctypes.POINTER(ctypes.c_float), ctypes.POINTER(Error)]
    c.ecc200_parse_resolution.argtypes = [ctypes.c_char_p, ctypes.POINTER(ctypes.c_float), ctypes.POINTER(Error)]
    c.ecc200_parse_colour.argtypes = [ctypes.c_char_p, ctypes.c_int, ctypes.POINTER(OutputOptions),
                                      ctypes.POINTER(Error)]

    def number(value, parse):  # a number as it is, a str through the C API's parser
        if not isinstance(value, str):
            return value
        out = ctypes.c_float()
        assert parse(value.encode(), ctypes.byref(out), ctypes.byref(error)) == 0, error.message
        return out.value
    # The C struct's zeros are the defaults: zero itself is a sentinel.
    options = OutputOptions(module_size=number(layout.module_size, c.ecc200_parse_length),
                            margin_x=number(layout.margin_x, c.ecc200_parse_length) or NO_MARGIN,
                            margin_y=number(layout.margin_y, c.ecc200_parse_length) or NO_MARGIN,
                            dpi=number(layout.dpi, c.ecc200_parse_resolution), scale=layout.scale,
                            quiet_zone=layout.quiet_zone or NO_QUIET_ZONE,
                            rotation=layout.rotate // 90, png_depth=layout.depth,
                            plain_pbm=ON if layout.plain else OFF,
                            terminal_colours=ON if layout.terminal_colours else OFF,
                            pixel_rule=1 if layout.pixel_rule == "kzpb7" else 0, ink_spread=layout.ink_spread,
                            dot_diameter=layout.dots)
    for which, text in enumerate((layout.foreground, layout.background)):
        assert c.ecc200_parse_colour(text.encode(), which, ctypes.byref(options), ctypes.byref(error)) == 0
    file, length = ctypes.c_void_p(), ctypes.c_size_t()
    status = c.ecc200_write_alloc(symbol, c.ecc200_format_from_name(format.encode()), ctypes.byref(options),
                                  ctypes.byref(file), ctypes.byref(length), ctypes.byref(error))
    c.ecc200_symbol_free(symbol)
    assert status == 0, error.message
    data = ctypes.string_at(file, length.value)
    c.ecc200_free(file)
    return data


def _grey(image):
    """A decoded image as a reader sees it: alpha over white, grey, with a light border."""
    rgba = np.asarray(image.convert("RGBA"), dtype=np.float64)
    alpha = rgba[..., 3:] / 255
    grey = np.asarray(Image.fromarray((rgba[..., :3] * alpha + 255 * (1 - alpha)).astype(np.uint8)).convert("L"))
    return np.pad(grey, 16, constant_values=255)


def _modules(symbol, layout, quiet=0):
    """The symbol's modules turned as the layout says, with `quiet` light ones around."""
    return np.pad(np.rot90(symbol.modules, -layout.rotate // 90), quiet)


def _terminal_modules(text):
    """The half blocks back into rows of modules (ANSI colours dropped)."""
    rows = []
    for line in text.replace("\x1b[30;107m", "").replace("\x1b[0m", "").splitlines():
        rows.append([c in "\u2580\u2588" for c in line])
        rows.append([c in "\u2584\u2588" for c in line])
    return np.array(rows)


def _rasterise(format, data, tmp_path):
    path = tmp_path / f"page.{format}"
    path.write_bytes(data)
    out = tmp_path / "page.png"
    commands = {
        "svg": ["rsvg-convert", "-d", "200", "-p", "200", "-o", str(out), str(path)],
        "pdf": ["pdftoppm", "-r", "200", "-png", "-singlefile", str(path), str(out)[:-4]],
        "eps": ["gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dEPSCrop", "-sDEVICE=png16m", "-r200",
                f"-sOutputFile={out}", str(path)],
        "ps": ["gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=png16m", "-r200", f"-sOutputFile={out}",
               str(path)],
    }
    subprocess.run(commands[format], check=True, capture_output=True)
    return Image.open(out)


def _read_back(symbol, format, layout, data, tmp_path):
    if layout.dots:  # discs read through a camera's blur (tests/output/print_test.cpp)
        return
    if format in ("png", "pbm", "bmp", "gif", "tiff"):
        grey = _grey(Image.open(io.BytesIO(data)))
    elif format == "zpl":  # rendered by the tool's ZPL tests (tests/cli/print_test.cpp)
        return
    elif format == "txt":
        rows = [[c == "1" for c in line] for line in data.decode().splitlines()]
        assert np.array_equal(np.array(rows), _modules(symbol, layout))
        return
    elif format == "terminal":
        modules = _terminal_modules(data.decode())
        expected = _modules(symbol, layout, layout.quiet_zone)
        assert np.array_equal(modules[:expected.shape[0]], expected)
        assert not modules[expected.shape[0]:].any()
        assert data.decode().startswith("\x1b[30;107m") == layout.terminal_colours
        return
    elif layout is LAYOUTS[0]:  # each vector format once
        grey = _grey(_rasterise(format, data, tmp_path))
    else:
        return
    assert read_with_zxing(grey) == DATA
    assert read_with_dmtx(grey) == DATA


@pytest.mark.parametrize("format, layout", CASES, ids=[f"{f}-{layout.name}" for f, layout in CASES])
def test_every_face_writes_the_same_file(format, layout, tmp_path):
    symbol = ecc200.encode(DATA)
    python = _python_file(symbol, format, layout)
    assert python == _tool_file(format, layout, tmp_path), "the tool's file differs"
    assert python == _c_file(format, layout), "the C API's file differs"
    _read_back(symbol, format, layout, python, tmp_path)
