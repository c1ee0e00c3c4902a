"""The ways out of a Symbol: raster, PNG, SVG, PDF, EPS, PBM, text, terminal, Pillow.

Layout everywhere: ``scale`` pixels (PNG, PBM) or user units (SVG) a module side, a quiet zone of
``border`` modules each side (2 by default). PDF and EPS are sized so that a pixel is 1/``dpi``
inch (``dpi`` 72 by default, so that a pixel is a point); a PNG stores ``dpi`` when given.
Colours: "#rgb", "#rrggbb", "#rrggbbaa", "black", "white", an (r, g, b[, a]) tuple, or None
for a transparent light colour.
"""

from __future__ import annotations

import os
import re
import struct
import zlib

import numpy as np

from ._ecc200 import _raster

_BLACK = 0x000000FF
_WHITE = 0xFFFFFFFF
_NAMED = {"black": _BLACK, "white": _WHITE, "transparent": 0xFFFFFF00}


def _colour(value, name):
    """0xRRGGBBAA of a colour; None is transparent."""
    if value is None:
        return 0xFFFFFF00
    if isinstance(value, str):
        text = value.strip().lower()
        if text in _NAMED:
            return _NAMED[text]
        digits = text[1:] if text.startswith("#") else text
        if re.fullmatch(r"[0-9a-f]{3}", digits):
            digits = "".join(c * 2 for c in digits)
        if re.fullmatch(r"[0-9a-f]{6}", digits):
            return int(digits, 16) << 8 | 0xFF
        if re.fullmatch(r"[0-9a-f]{8}", digits):
            return int(digits, 16)
    elif isinstance(value, tuple) and len(value) in (3, 4) and all(
            isinstance(c, int) and 0 <= c <= 255 for c in value):
        r, g, b, a = (*value, 255) if len(value) == 3 else value
        return r << 24 | g << 16 | b << 8 | a
    raise ValueError(f"{name} must be a colour such as '#000000', 'white' or (0, 0, 0), not {value!r}")


def _layout(dark, light):
    if dark == "black" and light == "white":  # the defaults, without the parsing
        return _BLACK, _WHITE, False
    d, l = _colour(dark, "dark"), _colour(light, "light")
    return d, l, not (d == _BLACK and l == _WHITE)


def _chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def png(self, scale=1, border=2, dark="black", light="white", dpi=None):
    """The symbol as a PNG file's bytes: 1-bit grey in black and white, else 8-bit RGBA."""
    d, l, rgba = _layout(dark, light)
    pixels = _raster(self, scale, border, d, l, rgba)
    height, width = pixels.shape[:2]
    if rgba:
        rows, header = pixels.reshape(height, width * 4), struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    else:
        rows, header = np.packbits(pixels > 127, axis=1), struct.pack(">IIBBBBB", width, height, 1, 0, 0, 0, 0)
    scanlines = np.zeros((height, rows.shape[1] + 1), np.uint8)
    scanlines[:, 1:] = rows  # filter type 0 (None) on every line
    out = b"\x89PNG\r\n\x1a\n" + _chunk(b"IHDR", header)
    if dpi is not None:
        per_metre = round(_dpi(dpi) / 0.0254)
        out += _chunk(b"pHYs", struct.pack(">IIB", per_metre, per_metre, 1))
    return out + _chunk(b"IDAT", zlib.compress(scanlines.tobytes(), 6)) + _chunk(b"IEND", b"")


def svg(self, scale=1, border=2, dark="black", light="white", dpi=None):
    """The symbol as an SVG document (str): the dark modules as one path of runs, crisp edges.
    Its width and height are in pixels, or in millimetres when ``dpi`` is given."""
    d, l, _ = _layout(dark, light)
    document = self._svg(scale, border, d, l)  # in units of one module
    width, height = ((self.cols + 2 * border) * scale, (self.rows + 2 * border) * scale)
    if dpi is None:
        size = f'width="{width}" height="{height}"'
    else:
        factor = 25.4 / _dpi(dpi)
        size = f'width="{width * factor:.4f}mm" height="{height * factor:.4f}mm"'
    return re.sub(r'width="[^"]*" height="[^"]*"', size, document, count=1)


def _dpi(dpi):
    if not isinstance(dpi, (int, float)) or not 1 <= dpi <= 100000:
        raise ValueError(f"dpi must be a number in 1..100000, not {dpi!r}")
    return float(dpi)


def pdf(self, scale=1, border=2, dark="black", light="white", dpi=None):
    """The symbol as a one-page PDF file's bytes, the page the symbol's size."""
    d, l, _ = _layout(dark, light)
    return self._pdf(scale, border, d, l, _dpi(72 if dpi is None else dpi))


def eps(self, scale=1, border=2, dark="black", light="white", dpi=None):
    """The symbol as an Encapsulated PostScript file (str), the bounding box the symbol's size;
    colours opaque or fully transparent."""
    d, l, _ = _layout(dark, light)
    return self._eps(scale, border, d, l, _dpi(72 if dpi is None else dpi))


def pbm(self, scale=1, border=2):
    """The symbol as a binary PBM (P4) file's bytes, 1 for dark."""
    pixels = _raster(self, scale, border, _BLACK, _WHITE, False)
    height, width = pixels.shape
    return b"P4\n%d %d\n" % (width, height) + np.packbits(pixels < 128, axis=1).tobytes()


def text(self):
    """The bit pattern: one line of '0'/'1' a row, '1' dark, no quiet zone."""
    return "".join("".join("1" if m else "0" for m in row) + "\n" for row in self.modules.tolist())


def terminal(self, border=2, colour=True):
    """The symbol for a terminal: two rows of modules a line in half blocks, dark as the
    foreground; with ``colour``, black on bright white whatever the terminal's colours."""
    modules = np.pad(self.modules, border)
    if modules.shape[0] % 2:
        modules = np.vstack([modules, np.zeros((1, modules.shape[1]), bool)])
    glyphs = {(False, False): " ", (True, False): "\u2580", (False, True): "\u2584", (True, True): "\u2588"}
    start, end = ("\x1b[30;107m", "\x1b[0m") if colour else ("", "")
    return "".join(start + "".join(glyphs[(bool(t), bool(b))] for t, b in zip(top, bottom)) + end + "\n"
                   for top, bottom in zip(modules[0::2].tolist(), modules[1::2].tolist()))


def to_pil(self, scale=1, border=2, dark="black", light="white", dpi=None):
    """The symbol as a Pillow image ("L", or "RGBA" with colours); needs Pillow installed."""
    try:
        from PIL import Image
    except ImportError as error:
        raise ImportError("to_pil needs Pillow (Debian: python3-pil)") from error
    pixels = self.raster(scale, border, dark, light)
    image = Image.fromarray(pixels, "RGBA" if pixels.ndim == 3 else "L")
    if dpi is not None:
        image.info["dpi"] = (_dpi(dpi), _dpi(dpi))
    return image


_WRITERS = {"png": png, "svg": svg, "pdf": pdf, "eps": eps, "pbm": pbm, "txt": text}


def save(self, path, scale=1, border=2, dark="black", light="white", dpi=None, kind=None):
    """Write the symbol to ``path`` (a file name or a binary file object), in the format of the
    extension or ``kind``: "png", "svg", "pdf", "eps", "pbm" or "txt"."""
    if kind is None:
        if not isinstance(path, (str, os.PathLike)):
            raise ValueError("a file object needs kind= (png, svg, pdf, eps, pbm or txt)")
        kind = os.path.splitext(os.fspath(path))[1].lstrip(".")
    kind = str(kind).lower()
    if kind not in _WRITERS:
        raise ValueError(f"unknown format {kind!r}: png, svg, pdf, eps, pbm or txt")
    if kind == "txt":
        data = text(self)
    elif kind == "pbm":
        data = pbm(self, scale, border)
    else:
        data = _WRITERS[kind](self, scale, border, dark, light, dpi)
    if isinstance(data, str):
        data = data.encode("utf-8")
    if isinstance(path, (str, os.PathLike)):
        with open(path, "wb") as out:
            out.write(data)
    else:
        path.write(data)
